/*
 * Builds the menu bar's four menus and a separate tray menu from QActions created here. The menu
 * actions are kept by role in m_actions for the window to connect. Each tray item is its own
 * action that triggers the matching menu action. For the first three it also follows that action's
 * enabled state, and the tray Exit item forwards only its trigger.
 */
#include "ui/MainMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MainMenus::MainMenus(QMainWindow* window) : QObject(window), m_window(window)
{
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));

    QMenu* sites = bar->addMenu(QStringLiteral("Sites"));
    sites->setObjectName(QStringLiteral("sitesMenu"));
    // The text after the tab character only displays the accelerator; the real shortcut is set on
    // the next line.
    m_actions.quickConnect = Add(sites, QStringLiteral("Quick Connect\tCtrl+Q"), "quickConnectAction");
    m_actions.quickConnect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_actions.siteManager = Add(sites, QStringLiteral("Site Manager\tCtrl+S"), "siteManagerAction");
    m_actions.siteManager->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_actions.disconnect = Add(sites, QStringLiteral("Disconnect"), "disconnectAction");
    m_actions.exit = Add(sites, QStringLiteral("Exit"), "exitAction");

    QMenu* misc = bar->addMenu(QStringLiteral("Miscellaneous"));
    misc->setObjectName(QStringLiteral("miscellaneousMenu"));
    m_actions.commandBuilder = Add(misc, QStringLiteral("Command Builder"), "commandBuilderAction");
    m_actions.saveSessionBuffer = Add(misc, QStringLiteral("Save Session Buffer"), "saveSessionBufferAction");
    m_actions.onlineMonitor = Add(misc, QStringLiteral("Online Monitor\tCtrl+M"), "onlineMonitorAction");
    m_actions.onlineMonitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("Settings"));
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    m_actions.settings = Add(settingsMenu, QStringLiteral("Settings"), "settingsAction");

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    m_actions.checkForUpdate = Add(help, QStringLiteral("Check for Update"), "checkForUpdateAction");
    m_actions.checkPublicMessages = Add(help, QStringLiteral("Check Public Messages"), "checkPublicMessagesAction");
    m_actions.downloadLatest = Add(help, QStringLiteral("Download Latest"), "downloadLatestAction");
    m_actions.about = Add(help, QStringLiteral("About"), "aboutAction");

    // The accelerators work wherever the focus is in the window, also while the menu bar is hidden.
    for (QAction* action : {m_actions.quickConnect, m_actions.siteManager, m_actions.onlineMonitor})
        action->setShortcutContext(Qt::WindowShortcut);

    m_trayMenu = new QMenu(window);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    // The tray menu's items carry no accelerator text, so they are actions of their own.
    for (auto [text, target] :
         {std::pair{"Disconnect", m_actions.disconnect}, std::pair{"Online Monitor", m_actions.onlineMonitor},
          std::pair{"Settings", m_actions.settings}}) {
        QAction* item = m_trayMenu->addAction(QLatin1String(text));
        // Triggering a tray item triggers the menu action, so both paths run the same connected
        // code.
        connect(item, &QAction::triggered, target, &QAction::trigger);
        // The tray item follows later enabled changes of its target; the next line copies the
        // current state, which the signal would not report.
        connect(target, &QAction::enabledChanged, item, &QAction::setEnabled);
        item->setEnabled(target->isEnabled());
    }
    m_trayMenu->addSeparator();
    QAction* trayExit = m_trayMenu->addAction(QStringLiteral("Exit"));
    // The tray Exit only forwards its trigger and does not follow the enabled state of the menu's
    // Exit.
    connect(trayExit, &QAction::triggered, m_actions.exit, &QAction::trigger);
}

QAction* MainMenus::Add(QMenu* menu, const QString& text, const char* name)
{
    QAction* action = menu->addAction(text);
    // The name is read with QLatin1String, so only Latin-1 text in it keeps its meaning in the
    // object name.
    action->setObjectName(QLatin1String(name));
    return action;
}
