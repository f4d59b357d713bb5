#pragma once

#include <QObject>

namespace sitekeep {
struct BrowserMenuState;
}
class QAction;
class QMenu;
class QWidget;

// The browser list's context menu: "Commands" (Nuke, UnNuke, Wipe, Delete, UnDupe), "View" (Internal
// Viewer, External viewer), "Download to..." and "Refresh". Built once; each showing enables its items
// as the core's rules say for the selection at that moment.
class BrowserMenu : public QObject
{
    Q_OBJECT
public:
    explicit BrowserMenu(QWidget* parent);

    void Apply(const sitekeep::BrowserMenuState& state);
    QMenu* Menu() const { return m_menu; }

    QAction* nuke;
    QAction* unnuke;
    QAction* wipe;
    QAction* remove;
    QAction* undupe;
    QAction* internalViewer;
    QAction* externalViewer;
    QAction* download;
    QAction* refresh;

private:
    QMenu* m_menu;
};
