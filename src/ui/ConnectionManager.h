#pragma once

#include "daemons/Daemon.h"
#include "store/SiteEntry.h"
#include "store/SiteStore.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct AppSettings;
class FtpControl;
class PageTabs;
class WaitObserver;
class QDialog;
class QWidget;

// Connects and disconnects: runs the site manager and quick connect, hands the chosen site to the
// control connection, fetches the daemon's lists and shows its pages. Owns the site store.
class ConnectionManager : public QObject
{
    Q_OBJECT
public:
    // Fetches a daemon's lists again; true when every fetch made succeeded.
    using ListRefresher = std::function<bool(bool users, bool groups, bool credits)>;

    ConnectionManager(QWidget* window, FtpControl& ftp, AppSettings& settings, PageTabs& tabs,
                      QObject* parent = nullptr);

    void SetWaitObserver(WaitObserver* observer) { m_waitObserver = observer; }
    // The data objects of a daemon's pages register how their lists are fetched.
    void SetListRefresher(sitekeep::Daemon daemonType, ListRefresher refresher);

    // Each runs its window; when it ends with a connect request, connects and completes. True when
    // connected afterwards.
    bool OpenSiteManager();
    bool QuickConnect();
    // Connects to site with the run-time anti-idle switch and completes the connection. A password kept
    // in the desktop keyring is read first; when the keyring cannot give it (no service, its unlock
    // prompt cancelled) a message box says so and nothing goes to the server: not connected.
    bool ConnectTo(const SiteEntry& site, bool antiIdle);
    // Moves every site password into the desktop keyring or back into the site files, with "n of m"
    // and Stop; a box says what moved and names the sites whose passwords stayed where they were.
    // True when every password moved; nothing shows when there was nothing to move.
    bool MovePasswords(bool intoKeyring);
    void Disconnect();
    // The control connection was lost (closed or reset by the server, a reply that could not be read,
    // a stop): the same disconnected state as after Disconnect, without QUIT and with the panes kept,
    // since their last line says what happened. Does nothing once connected again.
    void ConnectionLost();
    // Only when connected; false when not connected or a fetch failed.
    bool RefreshLists(bool users, bool groups, bool credits);
    // Starts sitekeep-monitor from beside the running program, on this window's configuration
    // directory. When it cannot be started, the line that says so with the path it tried; empty when
    // started.
    QString LaunchOnlineMonitor();
    static QString MonitorPath();

    SiteStore& Store() { return m_store; }
    // The site of the current connection (id -1 for a quick connect); empty before the first connect.
    const SiteEntry& ConnectedSite() const { return m_connectedSite; }

signals:
    // The site manager or quick connect has closed: the stored sites may have changed.
    void sitesChanged();
    // After a connect completed with the pages shown: the browser lists the remote directory.
    void connected();
    // After a disconnect, a lost connection, or a connect that failed: the browser empties its list
    // and the pages forget the site.
    void disconnected();

private:
    bool CompleteConnect();
    // Runs the site manager or quick connect; true when it ended with a connect request.
    bool RunSiteWindow(QDialog& dialog);
    // After a site window: with the keyring setting on, passwords typed there go into the keyring, and
    // the entries of sites deleted or given a new password are removed (named: the values before).
    void SettleKeyring(const std::vector<std::string>& namedBefore);
    std::vector<std::string> KeyringValues() const;

    QWidget* m_window;
    FtpControl& m_ftp;
    PageTabs& m_tabs;
    AppSettings& m_settings;
    SiteStore m_store;
    WaitObserver* m_waitObserver = nullptr;
    std::map<sitekeep::Daemon, ListRefresher> m_refreshers;
    SiteEntry m_connectedSite;
};
