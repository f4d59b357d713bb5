/*
 * Builds a main window against a recording simulator, with its configuration in a private
 * temporary directory. Start runs its steps in order (simulator, settings file, window,
 * connection) and stops at the first failure, leaving the reason in m_error. The destructor resets
 * the window before it leaves message-box test mode. The free helpers find and select tree-view
 * rows by the text in one column, scanning top-level rows only.
 */
#include "gui/support/SimulatedSite.h"

#include "store/AppSettings.h"
#include "support/SampleSites.h"
#include "toolkit/MessageBox.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainWindow.h"

#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTreeView>

SimulatedSite::SimulatedSite(QString daemon, std::string ftpd, QStringList simulatorArguments, int siteId)
    : m_daemon(daemon), m_ftpd(std::move(ftpd)), m_siteId(siteId),
      m_sim(daemon, QStringLiteral("demo:demo"), std::move(simulatorArguments))
{
    m_sim.RecordCommands();
    MessageBox::setTestMode(true);
}

SimulatedSite::~SimulatedSite()
{
    // The window goes first, so its teardown still runs while message boxes are in test mode.
    m_window.reset();
    MessageBox::setTestMode(false);
    MessageBox::clearAnswers();
}

bool SimulatedSite::Start()
{
    if (!m_sim.Start()) {
        m_error = m_sim.Error();
        return false;
    }
    const std::string config = ConfigDirectory();
    AppSettings settings; // no site manager at start
    settings.programDirectory = config;
    settings.startwithsm = 0;
    settings.SaveSettings();
    m_window = std::make_unique<MainWindow>(config, config);
    if (!m_window->Initialise()) {
        m_error = QStringLiteral("the window did not start");
        return false;
    }
    m_window->show();
    // DemoSite builds an entry for the simulator's port; ftpd and id are then set over it, so the
    // pages see the chosen daemon text and site id.
    SiteEntry site = sitekeep::test::DemoSite("Demo " + m_ftpd, m_sim.Port());
    site.ftpd = m_ftpd;
    site.id = m_siteId;
    if (!m_window->Connections()->ConnectTo(site, false)) {
        m_error = QStringLiteral("no connection: ") + QString::fromStdString(m_window->Ftp().m_status);
        return false;
    }
    // Reading the record here marks the logon commands as seen, so a test's first NewCommands call
    // holds only its own commands.
    m_sim.NewCommands(); // the logon and the lists
    return true;
}

QStringList SimulatedSite::TabTitles() const
{
    QTabWidget* tabs = m_window->Layout()->PageTabs();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

QModelIndex FindRow(QTreeView* view, const QString& text, int column)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        if (index.data().toString() == text)
            return index;
    }
    return {};
}

bool SelectRow(QTreeView* view, const QString& text, bool add, int column)
{
    const QModelIndex index = FindRow(view, text, column);
    if (!index.isValid())
        return false;
    // ClearAndSelect replaces the selection and Select adds to it, while Rows widens the index to
    // its whole row. setCurrentIndex also moves the current row, which select in SelectRowOnly
    // leaves alone.
    const auto flags =
        (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    view->selectionModel()->setCurrentIndex(index, flags);
    return true;
}

bool SelectRowOnly(QTreeView* view, const QString& text)
{
    const QModelIndex index = FindRow(view, text, 0);
    if (!index.isValid())
        return false;
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

QStringList ColumnTexts(QTreeView* view, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}
