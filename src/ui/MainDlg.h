#pragma once

#include "net/ElapsedCounter.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"

#include <QMainWindow>
#include <string>

class CConnectionManager;
class CMainConsole;
class CMainLayout;
class CMainMenus;
class CMainTicker;
class CMainTray;
class CPageTabs;
class CWaitObserver;

// The program's one window. It owns the settings, the control connection, the local clock, the
// connection manager with the site store, the page tabs and the lower half; Initialise runs the
// start-up in its fixed order, closing the window writes back what must survive the run.
class CMainDlg : public QMainWindow
{
    Q_OBJECT
public:
    // Loads the settings from configDirectory (ending with "/"); tempDirectory is the run's private one.
    CMainDlg(const std::string& configDirectory, const std::string& tempDirectory, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Start-up up to the window's first showing. False when the program must end now (old files, start
    // password not given); it then ends with exit code 0 and writes nothing.
    bool Initialise();
    // What follows once the window shows: the site manager when "startwithsm" is 1.
    void AfterShown();

    AppSettings& Settings() { return m_settings; }
    CFtpControl& Ftp() { return m_ftp; }
    CMainLayout* Layout() const { return m_layout; }
    CMainMenus* Menus() const { return m_menus; }
    CMainTicker* Ticker() const { return m_ticker; }
    CPageTabs* PageTabs() const { return m_pageTabs; }
    CConnectionManager* Connections() const { return m_connections; }
    CWaitObserver* WaitObserver() const { return m_waitObserver; }
    CMainTray* Tray() const { return m_tray; }
    // The command console of the lower half (exists after Initialise).
    CMainConsole* Console() const { return m_console; }

    void UpdateTitle();

    // Menu commands.
    void QuickConnect();
    void OpenSiteManager();
    void Disconnect();
    void Exit();
    void LaunchOnlineMonitor();
    void About();

signals:
    // Closing: the browser and other lists read their column widths back into the settings now.
    void shuttingDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ConnectMenus();
    void ApplyLook();
    bool CheckStartPassword();
    void RestorePlacement();
    void Shutdown();

    std::string m_configDirectory;
    AppSettings m_settings;
    bool m_oldFiles = false;
    CFtpControl m_ftp;
    ElapsedCounter m_clock{ElapsedCounter::Kind::Clock};

    CMainLayout* m_layout = nullptr;
    CMainMenus* m_menus = nullptr;
    CWaitObserver* m_waitObserver = nullptr;
    CMainTicker* m_ticker = nullptr;
    CMainTray* m_tray = nullptr;
    CPageTabs* m_pageTabs = nullptr;
    CConnectionManager* m_connections = nullptr;
    CMainConsole* m_console = nullptr;
    bool m_initialised = false;
    bool m_shutDown = false;
};
