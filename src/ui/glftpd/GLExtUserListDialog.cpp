/*
 * A page that lists the site's active users with their details, bound through TableBinding either
 * to the page data's user model or to a second model over m_cached, a table read from a per-site
 * cache file. FetchDetails returns to the live tables and asks the server for details in one
 * CommandProgress run, updating the list in batches; ReadCache switches the list to the cache
 * without touching the live tables; WriteCache saves the live active users. Shown says which table
 * the list rows index, and every lookup by row goes through it.
 */
#include "ui/glftpd/GLExtUserListDialog.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/ExtUserCache.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserDetailsFetch.h"
#include "daemons/glftpd/UserTotals.h"
#include "store/AppSettings.h"
#include "store/ConfigPaths.h"
#include "store/SiteEntry.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/TableBinding.h"
#include "toolkit/WaitObserver.h"
#include "ui/glftpd/UserTableModel.h"
#include "ui_GLExtUserListDialog.h"

#include <QElapsedTimer>
#include <QTreeView>
#include <algorithm>
#include <limits>

using namespace sitekeep;

namespace {

// Users(1) gives "1 user.", Users(3) gives "3 users.".
QString Users(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" user.") : QStringLiteral(" users."));
}

} // namespace

GLExtUserListDialog::GLExtUserListDialog(const GLPageData& data, AppSettings& settings, const SiteEntry& connectedSite,
                                         QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GLExtUserListDialog>()), m_data(data), m_settings(settings),
      m_site(connectedSite)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("glExtUserListPage"));
    m_cacheModel = new UserTableModel(m_cached, this);
    m_list = new TableBinding(m_ui->extUserList, &m_data.userModel, nullptr, this);
    m_list->SetNumericColumns({UserTableModel::Credits, UserTableModel::Uploaded, UserTableModel::Downloaded,
                               UserTableModel::Logins, UserTableModel::Ratio});
    // Column widths come from the settings; StoreColumnWidths writes them back.
    m_list->ApplyWidths(m_settings.extUserListColwidth);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);

    // Get All Info and Refresh differ only in the all flag handed to UsersToQuery.
    connect(m_ui->getAllInfoButton, &QPushButton::clicked, this, [this] { FetchDetails(false); });
    connect(m_ui->refreshButton, &QPushButton::clicked, this, [this] { FetchDetails(true); });
    connect(m_ui->readCacheButton, &QPushButton::clicked, this, &GLExtUserListDialog::ReadCache);
    connect(m_ui->writeCacheButton, &QPushButton::clicked, this, &GLExtUserListDialog::WriteCache);
    connect(m_list, &TableBinding::rowActivated, this, &GLExtUserListDialog::ShowDetails);
    ReapplySettings();
}

GLExtUserListDialog::~GLExtUserListDialog() = default;

const UserTable& GLExtUserListDialog::Shown() const
{
    // List rows index the cached table while its model is the source, else the live active users.
    return m_list->SourceModel() == m_cacheModel ? m_cached : m_data.users.ActiveUsers();
}

std::string GLExtUserListDialog::NameAt(int row) const
{
    const UserTable& table = Shown();
    // A row out of range, such as -1 for no current row, gives an empty name.
    return row >= 0 && row < table.Count() ? table.Row(row).name : std::string();
}

void GLExtUserListDialog::ShowTotals(const UserTable& table)
{
    const UserTotals totals = SumUserTable(table);
    m_list->SetHeader(UserTableModel::Name, QString::fromStdString(totals.UsersHeader()));
    m_list->SetHeader(UserTableModel::Credits, QString::fromStdString(totals.CreditsHeader()));
    m_list->SetHeader(UserTableModel::Uploaded, QString::fromStdString(totals.UploadedHeader()));
    m_list->SetHeader(UserTableModel::Downloaded, QString::fromStdString(totals.DownloadedHeader()));
}

void GLExtUserListDialog::ShowTables()
{
    // The selection is kept by name, since the same user can sit on different rows in the cache
    // and the live table; a name not found leaves nothing selected.
    const std::string selected = NameAt(m_list->CurrentRow());
    m_list->SetSourceModel(&m_data.userModel);
    // Leaving the cache empties it, so the next ReadCache reads the file again.
    m_cached.Clear();
    m_cacheModel->Reload();
    ShowTotals(m_data.users.ActiveUsers());
    const int row = selected.empty() ? -1 : m_data.users.ActiveUsers().Find(selected);
    m_list->SelectRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{}, row);
    if (row >= 0)
        m_ui->extUserList->scrollTo(m_ui->extUserList->currentIndex());
}

void GLExtUserListDialog::FetchDetails(bool all)
{
    // The details land in the live tables, so the list must show them before the fetch starts.
    ShowTables();
    m_ui->progressEdit->clear();
    const std::vector<std::string> names = UsersToQuery(m_data.users.ActiveUsers(), all);
    // The wait notice lasts until FetchDetails returns, through the whole run.
    WaitObserver::Scope scope(m_data.waitObserver, QStringLiteral("Fetching user details"));
    // The progress box and the list take what came in batches, at most as often as the strip repaints:
    // a change per user made the window cost more than the queries.
    QStringList queried;
    // The range of rows changed since the last flush; max and -1 mean none. Rows 7, 3 and 9 become
    // one DetailsChanged(3, 9).
    int firstRow = std::numeric_limits<int>::max();
    int lastRow = -1;
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    const auto flush = [&] {
        if (!queried.isEmpty())
            m_ui->progressEdit->appendPlainText(queried.join(QLatin1Char('\n')));
        queried.clear();
        if (lastRow >= 0)
            m_data.userModel.DetailsChanged(firstRow, lastRow);
        firstRow = std::numeric_limits<int>::max();
        lastRow = -1;
        sinceFlush.restart();
    };
    const auto flushWhenDue = [&] {
        // A flush happens at most once per kRepaintIntervalMs; anything between waits for the next
        // one.
        if (sinceFlush.elapsed() >= CommandProgress::kRepaintIntervalMs)
            flush();
    };
    m_progress->Run([&](const CommandProgress::Steps& steps) {
        QueryProgress progress = steps.ForQueries();
        // Each queried name is gathered for the progress box and passed on to the strip as usual.
        progress.show = [&](int index, int total, const std::string& name) {
            queried.append(ByteText::Decode(name));
            steps.Show(index, total, name);
            flushWhenDue();
        };
        // Called for each row whose details came in, widening the pending range.
        const DetailsFetchResult result = FetchUserDetails(m_data.channel, m_data.users, names, progress, [&](int row) {
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
            flushWhenDue();
        });
        // The last batch is flushed after the fetch, whether or not the interval had passed.
        flush();
        return result;
    });
}

void GLExtUserListDialog::ShowDetails(int row)
{
    const std::string name = NameAt(row);
    if (name.empty())
        return;
    // A negative result means the user has no record; the channel's status says why.
    const int active = m_data.users.QueryUserDetails(name);
    if (active < 0) {
        m_progress->ShowText(QStringLiteral("No user record for ") + ByteText::Decode(name) + QStringLiteral(": ") +
                             ByteText::Decode(m_data.channel.Status()));
        return;
    }
    m_data.userModel.DetailsChanged(active);
    // While the cache is shown, the fresh details are copied to its row as well, since that is the
    // row the list shows; active is the row in the live table.
    if (m_list->SourceModel() == m_cacheModel) {
        m_cached.SetDetails(row, m_data.users.ActiveUsers().Details(active));
        m_cacheModel->DetailsChanged(row);
    }
    m_progress->ShowText(QStringLiteral("Details of ") + ByteText::Decode(name) + QStringLiteral(" read."));
}

bool GLExtUserListDialog::CacheAvailable()
{
    // Only a site with an id has a cache file; a negative id is the case the message calls
    // quickconnected.
    if (m_site.id >= 0)
        return true;
    MessageBox::information(this, QString(), QStringLiteral("Cache system not supported when quickconnected"));
    return false;
}

void GLExtUserListDialog::WriteCache()
{
    if (!CacheAvailable())
        return;
    const UserTable& active = m_data.users.ActiveUsers();
    // The file path comes from the program directory and the site id, one file per stored site.
    if (!ExtUserCache::Write(ExtCachePath(m_settings.programDirectory, m_site.id), active)) {
        MessageBox::warning(this, QString(),
                            QStringLiteral("Failure to write Cache file\nUnable to open Cache file for: ") +
                                ByteText::Decode(m_site.name));
        return;
    }
    m_progress->ShowText(QStringLiteral("Cache written: ") + Users(active.Count()));
}

void GLExtUserListDialog::ReadCache()
{
    if (!CacheAvailable())
        return;
    std::optional<UserTable> cached = ExtUserCache::Read(ExtCachePath(m_settings.programDirectory, m_site.id));
    if (!cached) {
        MessageBox::warning(this, QString(),
                            QStringLiteral("Failure to read Cache file\nUnable to open Cache file for: ") +
                                ByteText::Decode(m_site.name));
        return;
    }
    // Only the list shows the cache: the site's tables stay, so Get All Info still asks the server.
    m_cached = std::move(*cached);
    m_cacheModel->Reload();
    // The model is reloaded before it becomes the source, so the list shows the new table at once.
    m_list->SetSourceModel(m_cacheModel);
    ShowTotals(m_cached);
    m_progress->ShowText(QStringLiteral("Cache read: ") + Users(m_cached.Count()));
}

void GLExtUserListDialog::FillPage(bool users, bool groups)
{
    (void)groups;
    // During a fetch the list and its tables stay as they are; the next fill or show brings them
    // up to date.
    if (users && !m_progress->IsRunning())
        ShowTables();
}

void GLExtUserListDialog::StoreColumnWidths()
{
    // Saves the current widths into the settings; ApplyWidths in the constructor reads them back
    // next time.
    m_settings.extUserListColwidth = m_list->Widths();
}

void GLExtUserListDialog::ReapplySettings()
{
    // Applies the list and edit colours from the current settings; the constructor calls it once,
    // and it can be called again after the settings change.
    ListColourDelegate::Apply(m_ui->extUserList, m_settings);
    SettingsLook::SetEditColours(m_ui->progressEdit, m_settings.controltextcolor, m_settings.controlbgcolor);
}

void GLExtUserListDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show brings back the live tables, unless a fetch is running.
    if (!m_progress->IsRunning())
        ShowTables();
}

void GLExtUserListDialog::Forget()
{
    // Back to the live tables like ShowTables, but no selection is kept and the progress box and
    // strip text are emptied.
    m_list->SetSourceModel(&m_data.userModel);
    m_cached.Clear();
    m_cacheModel->Reload();
    ShowTotals(m_data.users.ActiveUsers());
    m_ui->progressEdit->clear();
    m_progress->ShowText({});
}
