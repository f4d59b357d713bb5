#include "ui/ConnectionManager.h"

#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/ProgramLauncher.h"
#include "toolkit/WaitObserver.h"
#include "ui/PageTabs.h"
#include "ui/sites/QuickConnectDialog.h"
#include "ui/sites/SiteManagerDialog.h"

#include <QCoreApplication>
#include <QFileInfo>

ConnectionManager::ConnectionManager(QWidget* window, FtpControl& ftp, AppSettings& settings, PageTabs& tabs,
                                     QObject* parent)
    : QObject(parent), m_window(window), m_ftp(ftp), m_tabs(tabs),
      m_store(settings.programDirectory, settings.passwordkey)
{
}

void ConnectionManager::SetListRefresher(sitekeep::Daemon daemonType, ListRefresher refresher)
{
    m_refreshers[daemonType] = std::move(refresher);
}

bool ConnectionManager::OpenSiteManager()
{
    SiteManagerDialog dialog(m_store, m_window);
    if (!RunSiteWindow(dialog))
        return m_ftp.m_connected;
    return ConnectTo(dialog.ConnectEntry(), dialog.AntiIdle());
}

bool ConnectionManager::QuickConnect()
{
    QuickConnectDialog dialog(m_store, m_window);
    if (!RunSiteWindow(dialog))
        return m_ftp.m_connected;
    return ConnectTo(dialog.ConnectEntry(), dialog.AntiIdle());
}

bool ConnectionManager::RunSiteWindow(QDialog& dialog)
{
    const int result = dialog.exec();
    // Either window may have changed the stored sites (quick connect's "Save" adds one), however it
    // was left: every list of them hears of it.
    emit sitesChanged();
    return result == QDialog::Accepted;
}

bool ConnectionManager::ConnectTo(const SiteEntry& site, bool antiIdle)
{
    const bool wasShowingPages = m_tabs.CurrentType() != sitekeep::Daemon::NotConnected;
    {
        const QString activity = QStringLiteral("Connecting to ") + ByteText::Decode(site.name) + QStringLiteral(" (") +
                                 ByteText::Decode(site.ip) + QStringLiteral(":") + ByteText::Decode(site.port) +
                                 QStringLiteral(")");
        WaitObserver::Scope scope(m_waitObserver, activity);
        m_ftp.Connect(site);
    }
    if (m_ftp.m_connected) {
        m_ftp.m_antiIdle = antiIdle ? 1 : 0;
        m_connectedSite = site;
        return CompleteConnect();
    }
    // A new connect drops the old connection first; when it fails, the old site's pages must not stay
    // on show as if still connected.
    m_ftp.m_daemonType = sitekeep::Daemon::NotConnected;
    if (wasShowingPages) {
        m_tabs.HidePages();
        emit disconnected();
    }
    return false;
}

bool ConnectionManager::CompleteConnect()
{
    const sitekeep::Daemon type = m_ftp.m_daemonType;
    if (sitekeep::HasUserPages(type)) {
        RefreshLists(true, true, false);
        if (m_ftp.m_connected)
            m_tabs.ShowPagesFor(type);
    } else if (type == sitekeep::Daemon::G6) {
        m_tabs.ShowPagesFor(type);
    }
    if (!m_ftp.m_connected) {
        m_tabs.HidePages();
        emit disconnected();
        return false;
    }
    emit connected();
    return true;
}

void ConnectionManager::Disconnect()
{
    // Not while a command runs (a tray menu can reach here while the Stop window shows).
    if (m_ftp.IsBusy())
        return;
    {
        WaitObserver::Scope scope(m_waitObserver,
                                  QStringLiteral("Disconnecting from ") + ByteText::Decode(m_ftp.m_siteName));
        m_ftp.Disconnect();
    }
    m_ftp.m_daemonType = sitekeep::Daemon::NotConnected;
    m_tabs.HidePages();
    emit disconnected();
}

void ConnectionManager::ConnectionLost()
{
    if (m_ftp.m_connected)
        return;
    m_ftp.m_daemonType = sitekeep::Daemon::NotConnected;
    m_tabs.HidePages();
    emit disconnected();
}

bool ConnectionManager::RefreshLists(bool users, bool groups, bool credits)
{
    if (!m_ftp.m_connected)
        return false;
    auto it = m_refreshers.find(m_ftp.m_daemonType);
    if (it == m_refreshers.end() || !it->second)
        return true;
    WaitObserver::Scope scope(m_waitObserver, QStringLiteral("Fetching the site's lists"));
    return it->second(users, groups, credits);
}

QString ConnectionManager::MonitorPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sitekeep-monitor");
}

QString ConnectionManager::LaunchOnlineMonitor()
{
    // By absolute path only: a program of that name found through PATH or the current directory is
    // not necessarily ours.
    const QFileInfo monitor(MonitorPath());
    const QString path = monitor.absoluteFilePath();
    if (!monitor.exists())
        return QStringLiteral("Online Monitor not started: %1 does not exist").arg(path);
    if (!monitor.isFile() || !monitor.isExecutable())
        return QStringLiteral("Online Monitor not started: %1 is not an executable file").arg(path);
    // The monitor watches the sites and follows the settings of the configuration this window uses.
    const QStringList arguments = {QStringLiteral("--config-dir"), QString::fromStdString(m_store.Directory())};
    if (!ProgramLauncher::start(path, arguments))
        return QStringLiteral("Online Monitor not started: %1 could not be started").arg(path);
    return {};
}
