#pragma once

#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLUserRecord.h"
#include "ui/AdminPage.h"
#include "ui/glftpd/GLPageData.h"

#include <QWidget>
#include <memory>
#include <string>

struct AppSettings;
class AddUserDialog;
class CommandProgress;
class TableBinding;
class UserForm;
namespace Ui {
class GLUserPage;
}

// "User functions" of a glFTPD site: the list of active users, and a form with every value of the
// selected user. Change sends one command for each value that differs from the user as last read;
// Add, Delete and Refresh change and re-read the list. The list changes only with what the server
// accepted.
class GLUserPage : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    GLUserPage(const GLPageData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~GLUserPage() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    void StoreColumnWidths() override;
    QString SelectedName() const override;
    // The name of the selected row as the server wrote it (the console's "%U").
    std::string SelectedUser() const;
    // The site is gone: an empty form, nothing remembered of its users.
    void Forget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Wire();
    void ShowUser(const std::string& name);
    void Change();
    void Refresh();
    void AddUser();
    void DeleteUser();
    // The list after the table changed, with name selected (when it is still there).
    void FillList(const std::string& name);
    sitekeep::RunResult Run(const sitekeep::GLCommandPlan& plan);
    std::string NameAt(int row) const;

    std::unique_ptr<Ui::GLUserPage> m_ui;
    GLPageData m_data;
    AppSettings& m_settings;
    TableBinding* m_list;
    CommandProgress* m_progress;
    UserForm* m_form;
    AddUserDialog* m_addDialog;
    // The user as last read: Change sends what the form has changed since.
    sitekeep::GLUserRecord m_record;
    std::string m_shownUser;
};
