#pragma once

#include "gui/support/Simulator.h"

#include <QModelIndex>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

class MainWindow;
class QTreeView;

// A main window in a configuration of its own, connected to the simulator with one personality, for
// the tests of a daemon's pages. Message boxes are in test mode while it lives.
class SimulatedSite
{
public:
    // daemon is the simulator's personality, ftpd the site's daemon text ("RaidenFTPD", ...);
    // simulatorArguments go to the simulator, and siteId is the connected site's id (-1: a quick
    // connect).
    SimulatedSite(QString daemon, std::string ftpd, QStringList simulatorArguments = {}, int siteId = -1);
    ~SimulatedSite();

    // Starts the simulator and the window and connects; false (with Error()) when any step failed.
    bool Start();
    QString Error() const { return m_error; }

    MainWindow& Window() { return *m_window; }
    // The configuration directory of the window, ending with "/".
    std::string ConfigDirectory() const { return m_dir.path().toStdString() + "/"; }
    // The commands the simulator received since the last call, as it recorded them.
    QStringList NewCommands() { return m_sim.NewCommands(); }
    // The titles of the upper tab strip.
    QStringList TabTitles() const;

private:
    QString m_daemon;
    std::string m_ftpd;
    int m_siteId;
    Simulator m_sim;
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    QString m_error;
};

// The row of view whose column (the first unless told) reads text, or an invalid index.
QModelIndex FindRow(QTreeView* view, const QString& text, int column = 0);
// Makes the row whose column reads text current and selected, as a click does; false when there is
// none. With add, the row joins the selection instead.
bool SelectRow(QTreeView* view, const QString& text, bool add = false, int column = 0);
// Selects that row through the selection model alone, leaving the current row where it is, as the
// accessibility "select" action does.
bool SelectRowOnly(QTreeView* view, const QString& text);
// The texts of one column of view, in view order.
QStringList ColumnTexts(QTreeView* view, int column = 0);
