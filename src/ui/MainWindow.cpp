/*
 * Builds the main window and runs its start-up and shutdown. The constructor loads the settings
 * and makes the layout, menus, tray, wait observer, ticker and update checker. Initialise then
 * wires the control connection, the certificate trust, the site passwords, the page tabs, the
 * connection manager, the console, the recorder, the browser and the daemon pages, in an order
 * where each part exists before the next takes it. m_initialised is set only at the end of a
 * successful Initialise; event and Shutdown both check it, so a start-up that ends early paints no
 * background work and writes nothing back.
 */
#include "ui/MainWindow.h"

#include "commands/SitePasswords.h"
#include "secrets/PasswordResolver.h"
#include "store/SiteStore.h"
#include "store/StartPassword.h"
#include "store/UserStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/PasswordDialog.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/WaitObserver.h"
#include "ui/AboutDialog.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainTicker.h"
#include "ui/MainTray.h"
#include "ui/OtherDaemonPages.h"
#include "ui/PageTabs.h"
#include "ui/browser/BrowserActions.h"
#include "ui/browser/RemoteBrowser.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/console/ResponseWindow.h"
#include "ui/glftpd/GLPages.h"
#include "ui/recorder/RecorderDialog.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/sites/TrustWindow.h"
#include "ui/update/UpdateChecker.h"
#include "update/MessagePage.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <ctime>

namespace {

constexpr const char* kWindowPosition = "WindowPosition";

} // namespace

MainWindow::MainWindow(const std::string& configDirectory, const std::string& tempDirectory, QWidget* parent)
    : QMainWindow(parent), m_configDirectory(configDirectory)
{
    setObjectName(QStringLiteral("mainWindow"));
    // Read before the settings load; only Initialise acts on the result, by refusing to start.
    m_oldFiles = CheckOldFiles(configDirectory);
    m_settings.programDirectory = configDirectory;
    m_settings.tempDirectory = tempDirectory;
    m_settings.LoadSettings();

    setWindowTitle(QStringLiteral("Tarn Sitekeep"));
    setMinimumSize(1016, 720);
    // Until a place is stored, the window takes up to 1280x800 of the screen: at the minimum size the
    // wider pages (site functions, groups) would have to cut their buttons.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize();
    // On a 1920x1080 screen this gives 1280x800; on 1366x768 it gives 1280x768, since 768 already
    // passes the 720 minimum; with no screen the invalid size is lifted to the 1016x720 minimum.
    resize(room.boundedTo(QSize(1280, 800)).expandedTo(minimumSize()));
    m_layout = new MainLayout(this);
    setCentralWidget(m_layout);
    m_menus = new MainMenus(this);
    m_tray = new MainTray(this, m_menus->TrayMenu(), this);
    // The observer counts as waiting while the control connection is busy, and its stop action
    // asks that connection to stop.
    m_waitObserver = new WaitObserver(
        this, [this] { return m_ftp.IsBusy(); }, this);
    m_waitObserver->SetStopAction([this] { m_ftp.RequestStop(); });
    m_waitObserver->SetCommandSource([this] { return ByteText::Decode(m_ftp.CurrentCommand()); });
    m_ticker = new MainTicker(this, m_layout->InfoEdit(), m_ftp, m_settings, m_clock, m_session, this);
    m_ticker->SetWaitObserver(m_waitObserver);
    m_updates = new UpdateChecker(this, m_settings, this);
    // The title may change during a command, so it is redrawn once the wait is over.
    connect(m_waitObserver, &WaitObserver::waitEnded, this, &MainWindow::UpdateTitle);
}

MainWindow::~MainWindow()
{
    // The wait and lost handlers capture this window; they and the global password source are
    // cleared so that nothing this window set up is called after it is gone.
    sitekeep::SetSitePasswordSource({});
    m_ftp.SetWaitObserver({});
    m_ftp.SetLostHandler({});
}

bool MainWindow::Initialise()
{
    setWindowIcon(ProgramIcon());
    // Returns before the clock starts or anything is wired, with m_initialised still false, so
    // Shutdown will save nothing.
    if (m_oldFiles) {
        MessageBox::stop(this, QStringLiteral("Old File(s) Found"),
                         QStringLiteral("Program will terminate, you need to upgrade the program files.\n"
                                        "Use the included fileconverter to do so.\n"));
        return false;
    }
    m_clock.SetNow();
    m_clock.Start();
    UpdateTitle();

    m_ftp.SetOwner(&m_settings);
    m_layout->ConsolePane()->SetSettings(&m_settings);
    m_layout->BrowserPane()->SetSettings(&m_settings);
    m_layout->BrowserPane()->SetCommandsAsReplies(true);
    m_ftp.SetConsolePane(m_layout->ConsolePane());
    m_ftp.SetBrowserPane(m_layout->BrowserPane());
    // During a command the connection calls this hook, which lets the observer update its wait
    // display.
    m_ftp.SetWaitObserver([this] { m_waitObserver->Tick(); });
    m_ftp.SetSessionObserver(&m_session);
    m_trust = std::make_unique<sitekeep::tls::CertificateTrust>(m_configDirectory);
    m_trust->SetPrompt(
        [this](const sitekeep::tls::TrustQuestion& question) { return TrustWindow::Ask(this, question); });
    m_ftp.SetCertificateTrust(m_trust.get());
    // Play on several sites has every password here, on this thread, before its workers start.
    sitekeep::SetSitePasswordSource([](const SiteEntry& site) {
        sitekeep::secrets::ResolvedPassword resolved = sitekeep::secrets::PasswordResolver().Resolve(site);
        return sitekeep::PasswordAnswer{std::move(resolved.password), std::move(resolved.message)};
    });

    // PageTabs comes before ConnectionManager, which takes a reference to it, and both come before
    // the console hooks below, which call them.
    m_pageTabs = new PageTabs(m_layout->PageTabs(), this);
    m_connections = new ConnectionManager(this, m_ftp, m_settings, *m_pageTabs, this);
    m_connections->SetWaitObserver(m_waitObserver);
    // The connection reports its loss from inside the failing operation; the disconnected state
    // follows once that operation has returned to the event loop.
    m_ftp.SetLostHandler(
        [this] { QMetaObject::invokeMethod(m_connections, &ConnectionManager::ConnectionLost, Qt::QueuedConnection); });
    // Connected to the same signal the browser and the daemon pages also use; here it redraws the
    // title and restarts the anti-idle count for the next site.
    connect(m_connections, &ConnectionManager::disconnected, this, [this] {
        UpdateTitle();
        m_ticker->ResetAntiIdle();
    });
    ConnectMenus();
    CommandConsole::Hooks hooks;
    hooks.refreshLists = [this](bool users, bool groups, bool credits) {
        m_connections->RefreshLists(users, groups, credits);
    };
    hooks.fillPages = [this](bool users, bool groups, sitekeep::Daemon daemonType) {
        m_pageTabs->FillPages(users, groups, daemonType);
    };
    hooks.lastSiteName = [this] { return m_connections->ConnectedSite().name; };
    // The console must exist before CreateBrowser, which takes its response window and edits its
    // hooks, and before GLPages, which takes the same hooks.
    m_console = new MainConsole(*this, *m_layout, m_settings, m_ftp, m_menus->Actions(), std::move(hooks));
    AddRecorderAndSettings();
    CreateBrowser();
    m_glftpd = new GLPages(m_ftp, m_settings, *m_pageTabs, *m_connections, m_console->Console().EditHooks(),
                           m_waitObserver, this);
    new OtherDaemonPages(m_ftp, m_settings, *m_pageTabs, *m_connections, m_waitObserver, this);

    // Only reported here; the settings in use are the defaults loaded in the constructor.
    if (m_settings.settingsUnreadable) {
        m_layout->ConsolePane()->Append("The settings file " + m_settings.SettingsPath() +
                                            " could not be read: the defaults are in use, and the file will not "
                                            "be overwritten when the program ends.\n",
                                        PaneRole::Failure);
    }
    ReportUnreadableSiteFiles();
    // A refused start password returns before m_initialised is set, so nothing is written at exit.
    if (!CheckStartPassword())
        return false;
    // Runs after the start password, so the stored placement is applied only to a window that will
    // be shown.
    RestorePlacement();
    m_ticker->UpdateInfo();
    m_ticker->Start();
    m_initialised = true;
    return true;
}

void MainWindow::CreateBrowser()
{
    m_browser =
        new RemoteBrowser(m_ftp, m_settings,
                          RemoteBrowser::Widgets{m_layout->ResponseTabs(), m_layout->BrowserList(),
                                                 m_layout->UpButton(), m_layout->PathBox(), m_layout->BrowserPane()},
                          this);
    m_browser->SetWaitObserver(m_waitObserver);
    ResponseWindow& responses = m_console->Responses();
    m_browser->Actions().SetTextViewer(
        [this, &responses](const QString& text) { responses.Show(text, m_settings, true); });

    CommandConsole::Hooks& hooks = m_console->Console().EditHooks();
    hooks.browserName = [this] { return m_browser->NameAtMark(); };
    hooks.pathBoxHasFocus = [this] { return m_browser->PathBoxHasFocus(); };
    hooks.goToTypedPath = [this] { m_browser->GoToTypedPath(); };
    hooks.openBrowserEntry = [this] { m_browser->OpenEntryAtMark(); };
    hooks.focusBrowserList = [this] { m_browser->FocusList(); };

    connect(m_connections, &ConnectionManager::connected, this, [this] { m_browser->RefreshListing(true); });
    connect(m_connections, &ConnectionManager::disconnected, m_browser, &RemoteBrowser::Clear);
    connect(this, &MainWindow::shuttingDown, m_browser, &RemoteBrowser::StoreColumnWidths);
    connect(this, &MainWindow::settingsChanged, m_browser, &RemoteBrowser::ApplyLook);
}

// The first paint after Initialise queues the background work; later paints may queue it again
// before it runs, and the guard in StartBackgroundWork lets only the first call act.
bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && m_initialised && !m_backgroundStarted)
        QTimer::singleShot(0, this, &MainWindow::StartBackgroundWork);
    return QMainWindow::event(event);
}

void MainWindow::StartBackgroundWork()
{
    if (m_backgroundStarted)
        return;
    m_backgroundStarted = true;
    // The checks run in the background; what they find shows in the window.
    m_updates->StartAutomaticChecks(std::time(nullptr));
}

// Fallback for when no paint arrives within a second; whichever call comes first does the work.
void MainWindow::AfterShown()
{
    QTimer::singleShot(1000, this, &MainWindow::StartBackgroundWork);
    if (m_settings.startwithsm == 1)
        OpenSiteManager();
}

bool MainWindow::CheckStartPassword()
{
    // The free function of the same name decides whether a password is needed; the prompt it may
    // call opens a password dialog without a parent window.
    return ::CheckStartPassword(m_settings.Registry(), m_settings, [] { return PasswordDialog::Ask(nullptr); });
}

void MainWindow::RestorePlacement()
{
    // Written by Shutdown as base64; with no stored value the size chosen in the constructor
    // stays.
    if (std::optional<std::string> stored = m_settings.Registry().ReadValue(kWindowPosition))
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*stored)));
}

void MainWindow::ConnectMenus()
{
    const MainActions& a = m_menus->Actions();
    connect(a.quickConnect, &QAction::triggered, this, &MainWindow::QuickConnect);
    connect(a.siteManager, &QAction::triggered, this, &MainWindow::OpenSiteManager);
    connect(a.disconnect, &QAction::triggered, this, &MainWindow::Disconnect);
    connect(a.exit, &QAction::triggered, this, &MainWindow::Exit);
    connect(a.onlineMonitor, &QAction::triggered, this, &MainWindow::LaunchOnlineMonitor);
    connect(a.about, &QAction::triggered, this, &MainWindow::About);
    connect(a.checkForUpdate, &QAction::triggered, this, [this] { m_updates->CheckVersion(true, true); });
    connect(a.checkPublicMessages, &QAction::triggered, this,
            [this] { m_updates->ShowPublicMessages(true, true, std::string(sitekeep::update::kNoMessageCheck)); });
    connect(a.downloadLatest, &QAction::triggered, m_updates, &UpdateChecker::OpenLatestPage);
}

void MainWindow::AddRecorderAndSettings()
{
    m_recorder = new RecorderDialog(m_settings, m_connections->Store(), *m_layout->ConsolePane(), this);
    m_ftp.SetRecorder(&m_recorder->Commands());
    // One recorder page serves all three daemon types; passing true keeps it after any page added
    // later for that type, and ForEachAdminPage still calls it only once.
    for (sitekeep::Daemon type : {sitekeep::Daemon::GlFtpd, sitekeep::Daemon::RaidenFtpd, sitekeep::Daemon::IoFtpd})
        m_pageTabs->AddPage(type, QStringLiteral("Command Recorder"), m_recorder, true);
    connect(m_connections, &ConnectionManager::sitesChanged, m_recorder, &RecorderDialog::FillSites);
    QAction* settings = m_menus->Actions().settings;
    // The Settings command becomes usable only once the recorder and pages it reaches exist.
    settings->setEnabled(true);
    connect(settings, &QAction::triggered, this, &MainWindow::OpenSettings);
}

void MainWindow::OpenSettings()
{
    SettingsDialog dialog(m_settings, this);
    // A cancelled dialog reapplies nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The passwords follow the keyring setting; those a move left behind before are tried again.
    m_connections->MovePasswords(m_settings.keyring);
    m_console->ApplySettings();
    m_pageTabs->ReapplySettings();
    // A changed anti-idle setting then starts counting from zero.
    m_ticker->ResetAntiIdle();
    m_ticker->UpdateInfo();
    UpdateTitle();
    emit settingsChanged();
}

void MainWindow::UpdateTitle()
{
    m_ticker->UpdateTitle();
}

void MainWindow::QuickConnect()
{
    m_connections->QuickConnect();
    // Redrawn after the connect attempt returns, whatever its outcome.
    UpdateTitle();
}

void MainWindow::OpenSiteManager()
{
    m_connections->OpenSiteManager();
    UpdateTitle();
}

void MainWindow::Disconnect()
{
    // The title follows through the disconnected signal rather than here.
    m_connections->Disconnect();
}

void MainWindow::Exit()
{
    // Restore is a no-op when the window is not in the tray; close still goes through closeEvent,
    // which refuses while a command is running.
    m_connections->Disconnect();
    m_tray->Restore();
    close();
}

void MainWindow::ReportUnreadableSiteFiles()
{
    // The store keeps such a file as it is (it never overwrites what it could not read); the operator
    // must hear why the sites are missing.
    for (const char* name : {"sites", "qsites"}) {
        // programDirectory ends with "/", so the name is appended directly, as in
        // "<config>/sites".
        QFile file(QString::fromStdString(m_settings.programDirectory + name));
        if (!file.exists())
            continue;
        if (file.open(QIODevice::ReadOnly)) {
            file.read(1); // a file may open and still fail to read
            if (file.error() == QFileDevice::NoError)
                continue;
        }
        // Reached when the file exists but either would not open or failed on the first byte;
        // errorString gives the reason from whichever step failed.
        const QString line = QStringLiteral("Error Opening File or File Not Open: %1 (%2); its sites are not shown, "
                                            "and the file will not be overwritten.\n")
                                 .arg(file.fileName(), file.errorString());
        m_layout->ConsolePane()->Append(line.toStdString(), PaneRole::Failure);
    }
}

void MainWindow::LaunchOnlineMonitor()
{
    // An empty string means the monitor started; any other text is the reason it did not.
    const QString failure = m_connections->LaunchOnlineMonitor();
    if (!failure.isEmpty())
        m_layout->ConsolePane()->Append(failure.toStdString() + "\n", PaneRole::Failure);
}

void MainWindow::About()
{
    AboutDialog about(QString::fromStdString(m_configDirectory), this);
    about.exec();
    UpdateTitle();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Acts only on a state change into the minimised state, and only when "traytotray" is on.
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || !m_settings.traytotray)
        return;
    // kNoSiteName marks no site, so the tooltip then says not connected.
    const bool siteKnown = m_ftp.m_siteName != FtpControl::kNoSiteName;
    const QString tooltip = MainTray::Tooltip(siteKnown, QString::fromStdString(m_ftp.m_siteName));
    // Hiding from inside the state change confuses some window managers; do it right after.
    QTimer::singleShot(0, this, [this, tooltip] { m_tray->HideToTray(tooltip); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close that arrives while a command waits for its reply would pull the window from under the
    // running operation; the operator can close again once it has ended.
    if (m_ftp.IsBusy()) {
        // The close is refused, so Shutdown does not run and nothing is saved yet.
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

void MainWindow::Shutdown()
{
    // Runs once per window, and not at all after a failed Initialise.
    if (!m_initialised || m_shutDown)
        return;
    m_shutDown = true;
    m_ticker->Stop();
    // The signal comes before SaveSettings so the browser's column widths, like the page widths
    // and the geometry below, are in the settings when they are written.
    emit shuttingDown();
    m_pageTabs->StoreColumnWidths();
    m_settings.Registry().WriteValue(kWindowPosition, saveGeometry().toBase64().toStdString());
    m_settings.SaveSettings();
}
