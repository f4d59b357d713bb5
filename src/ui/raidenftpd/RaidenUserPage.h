#pragma once

#include "daemons/CommandRunner.h"
#include "daemons/raidenftpd/RaidenUserChange.h"
#include "ui/AdminPage.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

struct AppSettings;
class CommandProgress;
class TableBinding;
namespace Ui {
class RaidenUserPage;
}
namespace sitekeep {
class RaidenUserData;
}

// "User functions" of a RaidenFTPD site: the users with their groups, the groups with their members,
// the shown user's account, masks and credits. The page moves values between its widgets and the
// store; the store builds and sends the commands.
class RaidenUserPage : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    RaidenUserPage(sitekeep::RaidenUserData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~RaidenUserPage() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    void StoreColumnWidths() override;
    QString SelectedName() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Wire();
    // Refills both lists from the store, keeping the selected users where they still are.
    void FillLists();
    void ShowUser(int row);
    // The store's record in the form; an empty record empties it.
    void ShowRecord();
    sitekeep::RaidenUserForm ReadForm() const;
    std::vector<std::string> SelectedUsers() const;
    std::vector<sitekeep::RaidenMembership> SelectedMemberships() const;
    std::vector<std::string> SelectedGroups() const;

    void Change();
    void RunGroupPlan(const sitekeep::CommandPlan& plan);
    void DeleteUsers();
    void DeleteIps(bool site);
    void Credits(const char* verb);
    void AddIp();
    void ClearAll();
    // Runs work with the progress strip; a refusal is also said in a message box. True when every
    // command was accepted.
    bool Run(const std::function<sitekeep::RunResult(const sitekeep::RunProgress&)>& work);

    std::unique_ptr<Ui::RaidenUserPage> m_ui;
    sitekeep::RaidenUserData& m_data;
    AppSettings& m_settings;
    TableBinding* m_users;
    TableBinding* m_groups;
    CommandProgress* m_progress;
    // The rows of the group list, as last filled.
    std::vector<sitekeep::RaidenGroupRow> m_groupRows;
};
