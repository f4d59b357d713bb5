#pragma once

#include "daemons/glftpd/OnlineList.h"
#include "ui/AdminPage.h"
#include "ui/glftpd/GLPageData.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

struct AppSettings;
class QPushButton;
class TableBinding;
namespace sitekeep {
class GLSiteData;
}
namespace Ui {
class GLSitePage;
}

// "Site functions" of a glFTPD site: the daemon's top lists with the sum of the last one, the period
// summary, credits per group, the users online (kick, kill, their record and statistics), the lists of
// new and nuked directories, the dupe database and the informational commands. Every command is shown
// with its reply in the response pane; the page reads only the sums, the online list and the credits.
class GLSitePage : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    GLSitePage(const GLPageData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~GLSitePage() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    void StoreColumnWidths() override;
    // Credits per group read again from the users listing; false when they could not be read (the
    // list then stays as it was).
    bool UpdateCredits();
    // The site is gone: empty lists and boxes.
    void Forget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Wire();
    // A button that sends command built when it is clicked.
    void OnClick(QPushButton* button, std::function<std::string()> command);
    // Sends a command shown in the response pane, and says in the status line what became of it.
    bool Send(const std::string& command);
    void Statistics(const char* word);
    void PeriodSummary();
    void ClearCredits();
    void GetInfo();
    // The online row's user or PID for a command; empty (and nothing sent) without a selected row.
    std::string SelectedOnline(bool pid) const;
    void FillFilter();
    std::unique_ptr<sitekeep::GLSiteData> SiteData() const;

    std::unique_ptr<Ui::GLSitePage> m_ui;
    GLPageData m_data;
    AppSettings& m_settings;
    TableBinding* m_credits;
    TableBinding* m_online;
    // The rows of both lists as the server wrote them, by source row.
    std::vector<std::string> m_creditGroups;
    std::vector<sitekeep::OnlineUser> m_onlineUsers;
};
