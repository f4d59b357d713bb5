#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

// Every command of the main menu, by its role.
struct MainActions
{
    QAction* quickConnect = nullptr;
    QAction* siteManager = nullptr;
    QAction* disconnect = nullptr;
    QAction* exit = nullptr;
    QAction* commandBuilder = nullptr;
    QAction* saveSessionBuffer = nullptr;
    QAction* onlineMonitor = nullptr;
    QAction* settings = nullptr;
    QAction* checkForUpdate = nullptr;
    QAction* checkPublicMessages = nullptr;
    QAction* downloadLatest = nullptr;
    QAction* about = nullptr;
};

// The main menu with its accelerators and the tray menu, sharing one set of actions. The window
// connects the actions to what they do; actions whose window does not exist yet are disabled.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    explicit MainMenus(QMainWindow* window);

    const MainActions& Actions() const { return m_actions; }

    // "Disconnect", "Online Monitor", "Settings", separator, "Exit".
    QMenu* TrayMenu() const { return m_trayMenu; }

private:
    QAction* Add(QMenu* menu, const QString& text, const char* name);

    QMainWindow* m_window;
    MainActions m_actions;
    QMenu* m_trayMenu = nullptr;
};
