#pragma once

#include "daemons/glftpd/UserTable.h"
#include "ui/AdminPage.h"
#include "ui/glftpd/GLPageData.h"

#include <QWidget>
#include <memory>
#include <string>

struct AppSettings;
struct SiteEntry;
class CommandProgress;
class TableBinding;
namespace Ui {
class GLExtUserListDialog;
}

// "Extended Userlist" of a glFTPD site: every active user with the columns of the users listing and the
// details that only the user query gives, with the users, credits and amounts added up in the headers.
// Get All Info queries the users not queried yet, Refresh every user, one after another with progress
// and Stop; the list fills in as the answers arrive. Write Cache keeps the table in a file of the
// stored site, and Read Cache shows that file instead of asking the server again.
class GLExtUserListDialog : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    // connectedSite is the connection manager's record of the site connected to (id -1 for a quick
    // connect); it must outlive the page.
    GLExtUserListDialog(const GLPageData& data, AppSettings& settings, const SiteEntry& connectedSite,
                        QWidget* parent = nullptr);
    ~GLExtUserListDialog() override;

    void FillPage(bool users, bool groups) override;
    void StoreColumnWidths() override;
    void ReapplySettings() override;
    // The site is gone: the list of its users, a cache read and the progress go.
    void Forget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The list from the active table (the cache read before is no longer shown), the previous row
    // selected again.
    void ShowTables();
    // Headers with the totals of the table shown.
    void ShowTotals(const sitekeep::UserTable& table);
    void FetchDetails(bool all);
    void ShowDetails(int row);
    void ReadCache();
    void WriteCache();
    // False (after saying so) for a quick-connected site, which has no cache.
    bool CacheAvailable();
    const sitekeep::UserTable& Shown() const;
    std::string NameAt(int row) const;

    std::unique_ptr<Ui::GLExtUserListDialog> m_ui;
    GLPageData m_data;
    AppSettings& m_settings;
    const SiteEntry& m_site;
    TableBinding* m_list;
    CommandProgress* m_progress;
    // The cache file last read, shown through a model of its own while the list shows it.
    sitekeep::UserTable m_cached;
    UserTableModel* m_cacheModel;
};
