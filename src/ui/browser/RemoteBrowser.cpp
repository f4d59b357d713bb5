/*
 * Runs the remote directory browser. The list view shows a ListingModel through a
 * ListingSortProxy, and the path box, up button and context menu are wired here, with the menu's
 * file actions handed to BrowserActions. ChangeDirectory sends CDUP or CWD, asks the server with
 * PWD where it ended up, stores that in m_path and the path box, and then relists through
 * RefreshListing. View indexes are always mapped through the proxy before rows are read from the
 * model, because the view shows the sorted order. m_path is shared state: relative CWD targets are
 * built by appending to it, and ".." uses it to find the entry to select afterwards.
 */
#include "ui/browser/RemoteBrowser.h"

#include "commands/BrowserCommands.h"
#include "commands/RemotePath.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/WaitObserver.h"
#include "ui/browser/BrowserActions.h"
#include "ui/browser/BrowserListView.h"
#include "ui/browser/BrowserMenu.h"
#include "ui/browser/ListingModel.h"
#include "ui/browser/ListingSortProxy.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace {

// The bytes a path box entry stands for: the server's own for entries the browser put there.
constexpr int kPathBytesRole = Qt::UserRole; // where addItem puts its data

} // namespace

RemoteBrowser::RemoteBrowser(FtpControl& ftp, AppSettings& settings, Widgets widgets, QWidget* window)
    : QObject(window), m_ftp(ftp), m_settings(settings), m_widgets(widgets), m_window(window),
      m_model(new ListingModel(this)), m_proxy(new ListingSortProxy(m_model, this)),
      m_menu(new BrowserMenu(widgets.list)), m_actions(new BrowserActions(*this, ftp, settings, window))
{
    BrowserListView* list = m_widgets.list;
    list->setModel(m_proxy);
    // The proxy must be the list's model before sorting. The header's indicator is then set from
    // the proxy's remembered column and direction, so the arrow matches the order actually shown.
    m_proxy->SortNow();
    list->header()->setSortIndicator(m_proxy->SortColumn(), m_proxy->Direction(m_proxy->SortColumn()));
    // The proxy flips that column's own stored direction. The indicator is then read back from the
    // proxy, so the arrow shows what HeaderClicked chose.
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_proxy->HeaderClicked(column);
        m_widgets.list->header()->setSortIndicator(column, m_proxy->Direction(column));
    });
    connect(list, &QAbstractItemView::doubleClicked, this, &RemoteBrowser::OnDoubleClick);
    connect(list, &BrowserListView::refreshRequested, this, [this] { RefreshListing(false); });
    connect(list, &BrowserListView::contextMenuRequestedAt, this, &RemoteBrowser::ShowContextMenu);
    // The up button takes the same ".." route as the listing entry, so the directory just left
    // gets selected afterwards.
    connect(m_widgets.upButton, &QPushButton::clicked, this, [this] { ChangeDirectory("..", false); });

    QComboBox* path = m_widgets.pathBox;
    path->setEditable(true);
    path->setInsertPolicy(QComboBox::NoInsert); // the history is kept here
    // Without a completer, a typed path is not silently replaced by an earlier entry that begins
    // with the same text.
    path->setCompleter(nullptr);
    // activated passes only the index; OnPathChosen sends the server bytes stored with that entry,
    // not its decoded text.
    connect(path, &QComboBox::activated, this, &RemoteBrowser::OnPathChosen);

    connect(m_menu->nuke, &QAction::triggered, m_actions, &BrowserActions::Nuke);
    connect(m_menu->unnuke, &QAction::triggered, m_actions, &BrowserActions::Unnuke);
    connect(m_menu->wipe, &QAction::triggered, m_actions, &BrowserActions::Wipe);
    connect(m_menu->remove, &QAction::triggered, m_actions, &BrowserActions::Delete);
    connect(m_menu->undupe, &QAction::triggered, m_actions, &BrowserActions::Undupe);
    connect(m_menu->internalViewer, &QAction::triggered, m_actions, &BrowserActions::ViewInternal);
    connect(m_menu->externalViewer, &QAction::triggered, m_actions, &BrowserActions::ViewExternal);
    connect(m_menu->download, &QAction::triggered, m_actions, &BrowserActions::DownloadTo);
    // Refresh stays here rather than in BrowserActions because it relists the browser itself.
    connect(m_menu->refresh, &QAction::triggered, this, [this] { RefreshListing(false); });

    // The browser starts empty, takes colours, grid and widths from the settings, and shows the
    // console tab (mode 1).
    m_model->Clear();
    ApplySettings();
    SetLowerMode(1);
}

RemoteBrowser::~RemoteBrowser() = default;

void RemoteBrowser::SetLowerMode(int mode)
{
    // Mode 2 selects tab 1; any other value, unknown ones included, selects the console tab 0.
    m_widgets.lowerTabs->setCurrentIndex(mode == 2 ? 1 : 0);
}

int RemoteBrowser::LowerMode() const
{
    return m_widgets.lowerTabs->currentIndex() == 1 ? 2 : 1;
}

void RemoteBrowser::RefreshListing(bool withPath)
{
    bool listed = false;
    {
        // The braces end the wait scope as soon as the listing command returns, before the model
        // is filled.
        WaitObserver::Scope scope(m_waitObserver, QStringLiteral("Listing ") + ByteText::Decode(m_path));
        listed = m_ftp.ListDirectory(withPath);
    }
    // A connection lost during the listing leaves no rows at all, whatever ListDirectory returned.
    if (!m_ftp.m_connected) {
        Clear();
        return;
    }
    // A listing that did not arrive shows no entries of another directory: ".." is still there.
    if (listed)
        m_model->SetListing(m_ftp);
    else
        m_model->SetParentOnly();
    if (withPath) {
        // Clearing first leaves the server's current directory as the only history entry; "/" is
        // used when PWD gets no reply.
        m_widgets.pathBox->clear();
        SetPath(QueryPath(false).value_or("/"));
    }
}

std::optional<std::string> RemoteBrowser::QueryPath(bool showInBrowser)
{
    // With showInBrowser the PWD is echoed in the browser pane; otherwise it goes out unrecorded,
    // as during a listing refresh.
    const bool ok =
        showInBrowser ? m_ftp.SendCommand("PWD", false, true) : m_ftp.SendCommandUnrecorded("PWD", false, false);
    if (!ok)
        return std::nullopt;
    // The path is taken from the reply text only after a successful send, and put into directory
    // form by DirectoryText.
    return sitekeep::DirectoryText(sitekeep::PathFromPwdReply(m_ftp.m_reply));
}

void RemoteBrowser::SetPath(const std::string& directory)
{
    m_path = directory;
    QComboBox* box = m_widgets.pathBox;
    const QByteArray bytes = QByteArray::fromStdString(directory);
    // Entries are matched by their bytes, not their decoded text, so each server path is listed
    // once. Two paths that decode alike still stay separate.
    if (box->findData(bytes, kPathBytesRole, Qt::MatchExactly) < 0)
        box->addItem(ByteText::Decode(directory), bytes);
    // The index is looked up again because a new entry is appended at the end of the box.
    box->setCurrentIndex(box->findData(bytes, kPathBytesRole, Qt::MatchExactly));
}

// Example: with m_path "/incoming/", the name "mp3" expects "/incoming/mp3/". Going ".." from
// "/incoming/mp3/" expects the parent and remembers "mp3" to select. The relative form relies on
// m_path ending with "/".
void RemoteBrowser::ChangeDirectory(const std::string& name, bool absolute)
{
    if (!m_ftp.m_connected || name.empty())
        return;
    std::string left;
    std::string expected;
    {
        WaitObserver::Scope scope(m_waitObserver, QStringLiteral("Changing the directory"));
        if (name == "..") {
            left = sitekeep::LastComponent(m_path);
            expected = sitekeep::ParentDirectory(m_path);
            m_ftp.SendCommand("CDUP", false, true);
        } else {
            expected = absolute ? sitekeep::DirectoryText(name) : m_path + name + "/";
            m_ftp.SendCommand("CWD " + name, false, true);
        }
        // Where the server is now, whether or not it took the command.
        SetPath(QueryPath(true).value_or(expected));
    }
    // The listing runs after the wait scope has closed, and after m_path already holds the new
    // directory.
    RefreshListing(false);
    // left is set only for "..", so other changes select nothing.
    if (!left.empty())
        SelectName(left);
}

void RemoteBrowser::Clear()
{
    m_model->Clear();
}

void RemoteBrowser::SelectName(const std::string& name)
{
    // The row is found in the source model and mapped into the proxy, because the view's rows are
    // the sorted ones. A missing name, for example after a failed listing that shows only "..",
    // selects nothing.
    const int sourceRow = m_model->RowOfName(name);
    if (sourceRow < 0)
        return;
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, 0));
    BrowserListView* list = m_widgets.list;
    list->setFocus();
    list->setCurrentIndex(index);
    list->scrollTo(index);
}

// sourceRow is a model row; callers map view indexes through the proxy first.
RemoteBrowser::Row RemoteBrowser::RowOf(int sourceRow) const
{
    return Row{m_model->Cell(sourceRow, ListingModel::Name), m_model->Cell(sourceRow, ListingModel::Attributes)};
}

std::optional<RemoteBrowser::Row> RemoteBrowser::RowAtMark() const
{
    const QModelIndex current = m_widgets.list->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return RowOf(m_proxy->mapToSource(current).row());
}

std::string RemoteBrowser::NameAtMark() const
{
    const std::optional<Row> row = RowAtMark();
    return row ? row->name : std::string();
}

std::vector<RemoteBrowser::Row> RemoteBrowser::SelectedRows() const
{
    // selectedRows comes back in selection order. Sorting by view row, before mapping to the
    // source, gives the order the list shows.
    QModelIndexList selected = m_widgets.list->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(selected.size()));
    for (const QModelIndex& index : selected)
        rows.push_back(RowOf(m_proxy->mapToSource(index).row()));
    return rows;
}

void RemoteBrowser::OnDoubleClick(const QModelIndex& index)
{
    const Row row = RowOf(m_proxy->mapToSource(index).row());
    // Only entries that IsDirectoryEntry accepts by name and attributes are entered; a double
    // click on a file does nothing.
    if (sitekeep::IsDirectoryEntry(row.name, row.attributes))
        ChangeDirectory(row.name, false);
}

void RemoteBrowser::OnPathChosen(int index)
{
    const QByteArray bytes = m_widgets.pathBox->itemData(index, kPathBytesRole).toByteArray();
    // An entry without stored bytes is ignored rather than sent as an empty CWD.
    if (!bytes.isEmpty())
        ChangeDirectory(bytes.toStdString(), true);
}

bool RemoteBrowser::PathBoxHasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    // The editable box's line edit is a child widget, so focus inside it also counts.
    return focus != nullptr && (focus == m_widgets.pathBox || m_widgets.pathBox->isAncestorOf(focus));
}

void RemoteBrowser::GoToTypedPath()
{
    const QString typed = m_widgets.pathBox->currentText();
    if (typed.isEmpty())
        return;
    // An entry chosen and left as it was goes out as the server's bytes; typed text as UTF-8.
    const int entry = m_widgets.pathBox->findText(typed, Qt::MatchExactly);
    const std::string name = entry >= 0 ? m_widgets.pathBox->itemData(entry, kPathBytesRole).toByteArray().toStdString()
                                        : typed.toStdString();
    ChangeDirectory(name, true);
    // Focus returns to the path box so that another path can be typed at once.
    m_widgets.pathBox->setFocus();
}

void RemoteBrowser::OpenEntryAtMark()
{
    // With the console on show the list is out of sight: Enter must not change its directory unseen.
    if (LowerMode() != 2)
        return;
    const std::string name = NameAtMark();
    // An empty mark leaves the directory as it is but still moves focus to the list.
    if (!name.empty())
        ChangeDirectory(name, false);
    FocusList();
}

void RemoteBrowser::FocusList()
{
    m_widgets.list->setFocus();
}

BrowserMenu& RemoteBrowser::PrepareContextMenu()
{
    sitekeep::BrowserSelection selection;
    const std::vector<Row> rows = SelectedRows();
    // Selected rows and the files among them are counted separately. The mark's name and
    // attributes stay empty when there is no current row.
    selection.selected = static_cast<int>(rows.size());
    selection.selectedFiles = static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const Row& row) {
        return !sitekeep::IsDirectoryEntry(row.name, row.attributes);
    }));
    if (const std::optional<Row> mark = RowAtMark()) {
        selection.markName = mark->name;
        selection.markAttributes = mark->attributes;
    }
    // BrowserMenuFor decides from these counts and the mark which items are enabled; Apply sets
    // them on the shared menu.
    m_menu->Apply(sitekeep::BrowserMenuFor(selection));
    return *m_menu;
}

void RemoteBrowser::ShowContextMenu(const QPoint& globalPosition)
{
    // exec runs the menu modally at the given screen point and returns once it closes.
    PrepareContextMenu().Menu()->exec(globalPosition);
}

void RemoteBrowser::ApplySettings()
{
    ApplyLook();
    // Widths are applied only here; ApplyLook alone leaves the operator's current widths alone.
    ApplyColumnWidths();
}

void RemoteBrowser::ApplyLook()
{
    using SettingsLook::Colour;
    BrowserListView* list = m_widgets.list;
    list->SetGrid(m_settings.browsergrid);
    list->SetColours(Colour(m_settings.listtextcolor1), Colour(m_settings.listbgcolor1),
                     Colour(m_settings.listtextcolor2), Colour(m_settings.listbgcolor2),
                     Colour(m_settings.listbgfillcolor));
    if (QLineEdit* edit = m_widgets.pathBox->lineEdit())
        SettingsLook::SetEditColours(edit, m_settings.controltextcolor, m_settings.controlbgcolor);
}

void RemoteBrowser::ApplyColumnWidths()
{
    BrowserListView* list = m_widgets.list;
    // The stored widths were made for a smaller font than most desktops use: a column is never narrower
    // than its title and a typical cell, so dates and sizes are not cut off. A width of 0 hides it.
    static const char* const typical[ListingModel::ColumnCount] = {"",       "1234567890", "2026-12-31 23:59", "Www",
                                                                   "glftpd", "glftpd",     "drwxr-xr-x"};
    QHeaderView* header = list->header();
    const QFontMetrics metrics(list->font());
    for (int column = 0; column < ListingModel::ColumnCount; ++column) {
        const size_t i = static_cast<size_t>(column);
        // A settings vector with fewer entries than columns leaves the remaining columns at their
        // current width and visibility.
        if (i >= m_settings.browsercolwidth.size())
            continue;
        const int stored = m_settings.browsercolwidth[i];
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        // least = max(typical cell, title + 12) + 12. Example: a 100 px cell and a 60 px title
        // give max(100, 72) + 12 = 112, so a stored 90 becomes 112. The first column has an empty
        // sample, so only its title counts.
        const int least =
            std::max(metrics.horizontalAdvance(QLatin1String(typical[i])), metrics.horizontalAdvance(title) + 12) + 12;
        header->setSectionHidden(column, stored <= 0);
        if (stored > 0)
            header->resizeSection(column, std::max(stored, least));
    }
}

void RemoteBrowser::StoreColumnWidths()
{
    QHeaderView* header = m_widgets.list->header();
    // resize makes sure there is exactly one stored width for each column before all of them are
    // overwritten.
    m_settings.browsercolwidth.resize(ListingModel::ColumnCount);
    for (int column = 0; column < ListingModel::ColumnCount; ++column)
        m_settings.browsercolwidth[static_cast<size_t>(column)] = header->sectionSize(column);
}
