#pragma once

#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GroupCommands.h"
#include "ui/AdminPage.h"
#include "ui/glftpd/GLPageData.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

struct AppSettings;
class CommandProgress;
class FlagBoxes;
class TableBinding;
namespace Ui {
class GLGroupPage;
}

// "Group functions" of a glFTPD site: the groups and private groups with their member counts, adding,
// deleting, renaming and describing a group, its GINFO, deleting the users of groups, and Change,
// which sets every filled field and flag for all members of the selected groups ("CHANGE =group").
// The list changes only with what the server accepted.
class GLGroupPage : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    GLGroupPage(const GLPageData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~GLGroupPage() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    void StoreColumnWidths() override;
    QString SelectedName() const override;
    // The current row's group as listed (a private group with its "*"; the console's "%G").
    std::string SelectedGroup() const;
    // The site is gone: an empty list and form.
    void Forget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Wire();
    // The names of the selected rows in list order.
    std::vector<std::string> SelectedGroups() const;
    // The list from the store with the groups of names selected (those still there).
    void FillList(const std::vector<std::string>& names);
    // Name and description of the one selected group in "Group Info"; empty with none or several.
    void ShowGroup();
    void AddGroup();
    void DeleteGroups();
    void DeleteUsers();
    // Deletes the members of group (purge: and then the group); false when stopped.
    bool DeleteMembers(const std::string& group, bool purge);
    void Change();
    void ClearAll();
    void GroupInfo();
    // The misc options and both flag columns; the names and descriptions are the caller's.
    sitekeep::GLGroupForm ReadOptions() const;
    // The user tables read again (a group change moves users), then the list.
    void ReloadUsers(const std::vector<std::string>& select);
    sitekeep::RunResult Run(const sitekeep::GLCommandPlan& plan);
    bool NoSelection(const std::vector<std::string>& groups);

    std::unique_ptr<Ui::GLGroupPage> m_ui;
    GLPageData m_data;
    AppSettings& m_settings;
    TableBinding* m_list;
    CommandProgress* m_progress;
    std::unique_ptr<FlagBoxes> m_addFlags;
    std::unique_ptr<FlagBoxes> m_removeFlags;
    // The listed name of each source row of the list.
    std::vector<std::string> m_rowNames;
    // The group shown in "Group Info" as the store holds it (empty: none or several selected).
    std::string m_shownName;
    std::string m_shownDescription;
};
