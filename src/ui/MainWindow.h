#pragma once

#include "clock/ElapsedCounter.h"
#include "clock/SessionClock.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "tls/CertificateTrust.h"

#include <QMainWindow>
#include <memory>
#include <string>

class ConnectionManager;
class GLPages;
class MainConsole;
class MainLayout;
class MainMenus;
class MainTicker;
class MainTray;
class PageTabs;
class RemoteBrowser;
class UpdateChecker;
class RecorderDialog;
class WaitObserver;

// The program's one window. It owns the settings, the control connection, the local clock, the
// connection manager with the site store, the page tabs and the lower half; Initialise runs the
// start-up in its fixed order, closing the window writes back what must survive the run.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Loads the settings from configDirectory (ending with "/"); tempDirectory is the run's private one.
    MainWindow(const std::string& configDirectory, const std::string& tempDirectory, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up up to the window's first showing. False when the program must end now (old files, start
    // password not given); it then ends with exit code 0 and writes nothing.
    bool Initialise();
    // What follows once the window shows: the site manager when "startwithsm" is 1.
    void AfterShown();
    // Work that need not delay the first picture (the update and message checks): started once the
    // window has painted, or a second after it shows, whichever comes first.
    void StartBackgroundWork();

    AppSettings& Settings() { return m_settings; }
    FtpControl& Ftp() { return m_ftp; }
    MainLayout* Layout() const { return m_layout; }
    MainMenus* Menus() const { return m_menus; }
    MainTicker* Ticker() const { return m_ticker; }
    PageTabs* Pages() const { return m_pageTabs; }
    ConnectionManager* Connections() const { return m_connections; }
    // The command console of the lower half (exists after Initialise).
    MainConsole* Console() const { return m_console; }
    // The version, download and message checks of the Help menu.
    UpdateChecker* Updates() const { return m_updates; }
    // The "Command Recorder" page (exists after Initialise).
    RecorderDialog* Recorder() const { return m_recorder; }
    // The remote browser of the lower half (exists after Initialise).
    RemoteBrowser* Browser() const { return m_browser; }
    // The glFTPD pages with the data they share (exist after Initialise).
    GLPages* Glftpd() const { return m_glftpd; }

    void UpdateTitle();

    // Menu commands.
    void QuickConnect();
    void OpenSiteManager();
    void Disconnect();
    void Exit();
    void LaunchOnlineMonitor();
    // A "sites" or "qsites" file that exists but cannot be read is said in the console pane.
    void ReportUnreadableSiteFiles();
    void About();
    // The settings window; after OK the console, the pages and the timer take the new settings.
    void OpenSettings();

signals:
    // Closing: the browser and other lists read their column widths back into the settings now.
    void shuttingDown();
    // The settings window closed with OK and the window has taken the new settings (the browser
    // follows "browsergrid").
    void settingsChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ConnectMenus();
    void AddRecorderAndSettings();
    void CreateBrowser();
    bool CheckStartPassword();
    void RestorePlacement();
    void Shutdown();

    std::string m_configDirectory;
    AppSettings m_settings;
    bool m_oldFiles = false;
    SessionClock m_session; // before the connection, which reports to it
    FtpControl m_ftp;
    // Trust on first use for protected connections, shared by the control and the batch connection.
    std::unique_ptr<sitekeep::tls::CertificateTrust> m_trust;
    ElapsedCounter m_clock{ElapsedCounter::Kind::Clock};

    MainLayout* m_layout = nullptr;
    MainMenus* m_menus = nullptr;
    WaitObserver* m_waitObserver = nullptr;
    MainTicker* m_ticker = nullptr;
    MainTray* m_tray = nullptr;
    PageTabs* m_pageTabs = nullptr;
    ConnectionManager* m_connections = nullptr;
    MainConsole* m_console = nullptr;
    UpdateChecker* m_updates = nullptr;
    RecorderDialog* m_recorder = nullptr;
    RemoteBrowser* m_browser = nullptr;
    GLPages* m_glftpd = nullptr;
    bool m_initialised = false;
    bool m_backgroundStarted = false;
    bool m_shutDown = false;
};
