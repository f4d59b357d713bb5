/*
 * Runs the site windows and turns their outcome into a connection. RunSiteWindow reloads the store
 * and records the keyring values before the dialog runs, then settles the passwords and emits
 * sitesChanged. ConnectTo resolves the password and connects through the control connection.
 * CompleteConnect then fetches the daemon's lists with the refresher registered for its type and
 * shows the pages. Disconnect, ConnectionLost and a failed connect that had pages showing all set
 * the daemon type to NotConnected, hide the pages and emit disconnected, while MovePasswords and
 * SettleKeyring shift passwords between the site files and the desktop keyring through
 * PasswordMove.
 */
#include "ui/ConnectionManager.h"

#include "net/FtpControl.h"
#include "secrets/PasswordMove.h"
#include "secrets/PasswordResolver.h"
#include "store/AppSettings.h"
#include "toolkit/BatchProgress.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramLauncher.h"
#include "toolkit/WaitObserver.h"
#include "ui/PageTabs.h"
#include "ui/sites/QuickConnectDialog.h"
#include "ui/sites/SiteManagerDialog.h"

#include <QCoreApplication>
#include <QFileInfo>

// The site store is built from the settings' programDirectory and passwordkey as they stand when
// the manager is created.
ConnectionManager::ConnectionManager(QWidget* window, FtpControl& ftp, AppSettings& settings, PageTabs& tabs,
                                     QObject* parent)
    : QObject(parent), m_window(window), m_ftp(ftp), m_tabs(tabs), m_settings(settings),
      m_store(settings.programDirectory, settings.passwordkey)
{
}

void ConnectionManager::SetListRefresher(sitekeep::Daemon daemonType, ListRefresher refresher)
{
    // A second registration for the same daemon type replaces the first; an empty function later
    // counts in RefreshLists as nothing to fetch.
    m_refreshers[daemonType] = std::move(refresher);
}

bool ConnectionManager::OpenSiteManager()
{
    SiteManagerDialog dialog(m_store, m_window);
    // A window left without a connect request reports whether a connection already existed, so
    // cancelling leaves an old connection counted as connected.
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
    // Reloading first and taking the keyring values before exec gives SettleKeyring the set of
    // entries that existed when the window opened.
    m_store.Reload();
    const std::vector<std::string> namedBefore = KeyringValues();
    const int result = dialog.exec();
    // Runs however the dialog was closed, a cancelled one included.
    SettleKeyring(namedBefore);
    // Either window may have changed the stored sites (quick connect's "Save" adds one), however it
    // was left: every list of them hears of it.
    emit sitesChanged();
    return result == QDialog::Accepted;
}

std::vector<std::string> ConnectionManager::KeyringValues() const
{
    std::vector<std::string> values;
    // Both site files are searched; entries with no keyring value are skipped and duplicate values
    // are kept.
    for (SiteFile file : {SiteFile::Sites, SiteFile::QuickSites})
        for (const SiteEntry& site : m_store.Entries(file))
            if (!site.keyring.empty())
                values.push_back(site.keyring);
    return values;
}

void ConnectionManager::SettleKeyring(const std::vector<std::string>& namedBefore)
{
    sitekeep::secrets::PasswordMove move(m_store, sitekeep::secrets::Keyring());
    // With the keyring setting off nothing is moved into the keyring, but stale entries are still
    // dropped below.
    if (m_settings.keyring) {
        const sitekeep::secrets::MoveReport report = move.IntoKeyring();
        // A failed move only produces a warning; the dialog's result and the connect that may
        // follow are unaffected.
        if (!report.failed.empty())
            MessageBox::warning(m_window, QStringLiteral("Desktop keyring"),
                                QStringLiteral("Site passwords stay in the site files for now:\n") +
                                    ByteText::Decode(report.Summary()));
    }
    // Given the values recorded before the window, this drops the keyring entries of sites that
    // were deleted or given a new password.
    move.DropUnnamed(namedBefore);
}

bool ConnectionManager::MovePasswords(bool intoKeyring)
{
    sitekeep::secrets::PasswordMove move(m_store, sitekeep::secrets::Keyring());
    // Zero pending passwords in the chosen direction returns true at once, with no progress window
    // and no message box.
    const int total = move.Pending(intoKeyring);
    if (total == 0)
        return true;
    BatchProgress progress(m_window,
                           intoKeyring ? QStringLiteral("Moving site passwords into the desktop keyring")
                                       : QStringLiteral("Moving site passwords into the site files"),
                           total);
    // The total argument is ignored, since the progress window already knows it; progress.Next's
    // result is handed back to the move, which is how Stop reaches it.
    const auto step = [&](int done, int, const std::string& site) {
        return progress.Next(done, ByteText::Decode(site));
    };
    const sitekeep::secrets::MoveReport report = intoKeyring ? move.IntoKeyring(step) : move.OutOfKeyring(step);
    const QString summary = ByteText::Decode(report.Summary()) + QStringLiteral(".");
    if (report.Complete())
        MessageBox::information(m_window, QStringLiteral("Desktop keyring"), summary);
    else
        MessageBox::warning(m_window, QStringLiteral("Desktop keyring"),
                            summary + QStringLiteral("\nThose passwords are still readable where they are. OK in "
                                                     "Settings tries the move again."));
    // Emitted whether or not the move completed, because some passwords may have moved even when
    // others stayed.
    emit sitesChanged();
    return report.Complete();
}

bool ConnectionManager::ConnectTo(const SiteEntry& stored, bool antiIdle)
{
    std::string problem;
    // No value means the keyring could not supply the password; problem then carries the reason
    // shown to the user.
    const std::optional<SiteEntry> resolved = sitekeep::secrets::PasswordResolver().WithPassword(stored, problem);
    if (!resolved) {
        // Never a logon with an empty password in place of the one the keyring keeps.
        MessageBox::warning(m_window, QStringLiteral("Not connected"), ByteText::Decode(problem));
        return false;
    }
    const SiteEntry& site = *resolved;
    // Recorded before connecting, because only a failure that replaced shown pages has to hide
    // them and emit disconnected.
    const bool wasShowingPages = m_tabs.CurrentType() != sitekeep::Daemon::NotConnected;
    {
        const QString activity = QStringLiteral("Connecting to ") + ByteText::Decode(site.name) + QStringLiteral(" (") +
                                 ByteText::Decode(site.ip) + QStringLiteral(":") + ByteText::Decode(site.port) +
                                 QStringLiteral(")");
        // The scope shows the activity only while Connect runs; the braces end it before the
        // result is examined.
        WaitObserver::Scope scope(m_waitObserver, activity);
        m_ftp.Connect(site);
    }
    if (m_ftp.m_connected) {
        // The anti-idle switch and the connected site are stored only after a successful connect.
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
        // Users and groups are fetched, credits are not; the connection is tested again afterwards
        // because the pages are shown only while it still holds.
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
    // The type is reset after the scope ends, so the wait display is gone before the pages hide.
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
    // Not connected gives false, but a daemon type with no registered refresher gives true, as
    // nothing needed fetching.
    if (!m_ftp.m_connected)
        return false;
    auto it = m_refreshers.find(m_ftp.m_daemonType);
    if (it == m_refreshers.end() || !it->second)
        return true;
    // The wait display appears only when a refresher actually runs.
    WaitObserver::Scope scope(m_waitObserver, QStringLiteral("Fetching the site's lists"));
    return it->second(users, groups, credits);
}

QString ConnectionManager::MonitorPath()
{
    // For a program running from /usr/lib/sitekeep this gives /usr/lib/sitekeep/sitekeep-monitor,
    // whatever the current directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sitekeep-monitor");
}

QString ConnectionManager::LaunchOnlineMonitor()
{
    // By absolute path only: a program of that name found through PATH or the current directory is
    // not necessarily ours.
    const QFileInfo monitor(MonitorPath());
    const QString path = monitor.absoluteFilePath();
    // Each failed check returns its own message naming the absolute path; only a successful start
    // returns the empty string.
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
