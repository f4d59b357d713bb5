/*
 * Builds the browser's context menu once, with a Commands submenu and a View submenu, and keeps
 * each action in a public field for the owner to connect. Apply sets each item's enabled state
 * from one flag of a BrowserMenuState.
 */
#include "ui/browser/BrowserMenu.h"

#include "commands/BrowserCommands.h"

#include <QAction>
#include <QMenu>

namespace {

QAction* Item(QMenu* menu, const QString& text, const char* name)
{
    QAction* action = menu->addAction(text);
    // Object names let each item be looked up by name, for example with findChild.
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

// The QMenu is parented to the widget, not to this object, so its lifetime follows that widget.
BrowserMenu::BrowserMenu(QWidget* parent) : QObject(parent), m_menu(new QMenu(parent))
{
    m_menu->setObjectName(QStringLiteral("browserMenu"));
    QMenu* commands = m_menu->addMenu(QStringLiteral("&Commands"));
    commands->setObjectName(QStringLiteral("commandsMenu"));
    nuke = Item(commands, QStringLiteral("&Nuke"), "nukeAction");
    unnuke = Item(commands, QStringLiteral("&UnNuke"), "unnukeAction");
    commands->addSeparator();
    wipe = Item(commands, QStringLiteral("&Wipe"), "wipeAction");
    remove = Item(commands, QStringLiteral("&Delete"), "deleteAction");
    commands->addSeparator();
    undupe = Item(commands, QStringLiteral("Un&Dupe"), "undupeAction");
    m_menu->addSeparator();
    QMenu* view = m_menu->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    internalViewer = Item(view, QStringLiteral("&Internal Viewer"), "internalViewerAction");
    externalViewer = Item(view, QStringLiteral("&External viewer"), "externalViewerAction");
    m_menu->addSeparator();
    download = Item(m_menu, QStringLiteral("D&ownload to..."), "downloadAction");
    m_menu->addSeparator();
    refresh = Item(m_menu, QStringLiteral("&Refresh"), "refreshAction");
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WidgetShortcut); // shown in the menu; F5 itself is the list's
}

void BrowserMenu::Apply(const sitekeep::BrowserMenuState& state)
{
    // The remove field holds the Delete item.
    nuke->setEnabled(state.nuke);
    unnuke->setEnabled(state.unnuke);
    wipe->setEnabled(state.wipe);
    remove->setEnabled(state.remove);
    undupe->setEnabled(state.undupe);
    internalViewer->setEnabled(state.internalViewer);
    externalViewer->setEnabled(state.externalViewer);
    download->setEnabled(state.download);
    refresh->setEnabled(state.refresh);
}
