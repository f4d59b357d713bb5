/*
 * Drives the "User functions" page on the shared UserTableModel. Changing the current row calls
 * ShowUser, which queries the user's record, fills the form, and remembers it as m_record and
 * m_shownUser. Change builds a plan from the difference between that record and the form, runs it
 * through CommandProgress, then reloads the list and reads the user again. FillList reloads the
 * shared model and reselects by name, because row numbers move when users come or go. A modelReset
 * from another page reselects the shown user the same way.
 */
#include "ui/glftpd/GLUserPage.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserChange.h"
#include "daemons/glftpd/UserCommands.h"
#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/TableBinding.h"
#include "toolkit/WaitObserver.h"
#include "ui/glftpd/AddUserDialog.h"
#include "ui/glftpd/UserForm.h"
#include "ui/glftpd/UserTableModel.h"
#include "ui_GLUserPage.h"

#include <QLineEdit>

using namespace sitekeep;

GLUserPage::GLUserPage(const GLPageData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GLUserPage>()), m_data(data), m_settings(settings)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("glUserPage"));
    // The filter edit matches only the Name and Group columns.
    m_list = new TableBinding(m_ui->userList, &m_data.userModel, m_ui->userFilterEdit, this);
    m_list->SetColumns({UserTableModel::Name, UserTableModel::Credits, UserTableModel::Group, UserTableModel::Uploaded,
                        UserTableModel::Downloaded});
    m_list->SetNumericColumns({UserTableModel::Credits, UserTableModel::Uploaded, UserTableModel::Downloaded});
    m_list->SetFilterColumns({UserTableModel::Name, UserTableModel::Group});
    m_list->ApplyWidths(m_settings.glUserColWidth);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);
    m_form = new UserForm(*m_ui, this);
    m_addDialog = new AddUserDialog(m_data, this);
    m_addDialog->setObjectName(QStringLiteral("addUserDialog"));
    Wire();
    ReapplySettings();
}

GLUserPage::~GLUserPage() = default;

void GLUserPage::Wire()
{
    // Another page may reload the shared list model: the user in the form stays selected.
    connect(&m_data.userModel, &QAbstractItemModel::modelReset, this, [this] {
        // Find gives a negative row when the user is gone; the selection is then emptied.
        const int row = m_shownUser.empty() ? -1 : m_data.users.ActiveUsers().Find(m_shownUser);
        m_list->SelectRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{}, row);
    });
    // A row of -1 means no current row; the form keeps the last user shown.
    connect(m_list, &TableBinding::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowUser(NameAt(row));
    });
    // Activation sends the show-user command through the runner, so the reply appears in the
    // progress widget.
    connect(m_list, &TableBinding::rowActivated, this, [this](int row) { Run(UserCommands::ShowUser(NameAt(row))); });
    connect(m_ui->changeButton, &QPushButton::clicked, this, &GLUserPage::Change);
    connect(m_ui->refreshButton, &QPushButton::clicked, this, &GLUserPage::Refresh);
    connect(m_ui->addButton, &QPushButton::clicked, this, &GLUserPage::AddUser);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &GLUserPage::DeleteUser);
}

std::string GLUserPage::NameAt(int row) const
{
    const UserTable& users = m_data.users.ActiveUsers();
    // Rows outside the table give an empty name, which callers treat as no selection.
    return row >= 0 && row < users.Count() ? users.Row(row).name : std::string();
}

std::string GLUserPage::SelectedUser() const
{
    return NameAt(m_list->CurrentRow());
}

QString GLUserPage::SelectedName() const
{
    return ByteText::Decode(SelectedUser());
}

void GLUserPage::FillPage(bool users, bool groups)
{
    (void)groups;
    // Group changes do not affect this list. The reload keeps the shown user selected.
    if (users)
        FillList(m_shownUser);
}

void GLUserPage::ReapplySettings()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        SettingsLook::SetEditColours(edit, m_settings.controltextcolor, m_settings.controlbgcolor);
    ListColourDelegate::Apply(m_ui->userList, m_settings);
}

void GLUserPage::StoreColumnWidths()
{
    m_settings.glUserColWidth = m_list->Widths();
}

void GLUserPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ReapplySettings();
}

void GLUserPage::Forget()
{
    m_form->Clear();
    m_record = {};
    m_shownUser.clear();
    m_progress->ShowText({});
}

void GLUserPage::FillList(const std::string& name)
{
    // Reloaded first, so Find works on the current table. An empty name selects nothing.
    m_data.userModel.Reload();
    const int row = name.empty() ? -1 : m_data.users.ActiveUsers().Find(name);
    m_list->SelectRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{}, row);
}

void GLUserPage::ShowUser(const std::string& name)
{
    const std::optional<GLUserRecord> record = m_data.users.QueryUser(name);
    // The model is told of new details even when the query failed. Find may then return a negative
    // row.
    m_data.userModel.DetailsChanged(m_data.users.ActiveUsers().Find(name));
    if (!record) {
        // The form keeps the user shown before; the line says why this one is not.
        m_progress->ShowText(QStringLiteral("No user record for ") + ByteText::Decode(name) + QStringLiteral(": ") +
                             ByteText::Decode(m_data.channel.Status()));
        return;
    }
    m_record = *record;
    m_shownUser = name;
    m_form->Show(m_record, m_data.groups);
}

RunResult GLUserPage::Run(const GLCommandPlan& plan)
{
    return m_progress->Run(
        [&](const GLCommandRunner::Progress& progress) { return m_data.runner.Run(plan, progress); });
}

void GLUserPage::Change()
{
    // m_record is the last record read from the server, so the plan holds only what the form
    // changed since then.
    const GLCommandPlan plan = BuildUserChange(m_record, m_form->Read());
    const RunResult result = Run(plan);
    // The password box is emptied whatever the outcome, so it is never sent again by a later
    // Change.
    m_form->ClearPassword();
    // sent == 0 means no command went out, so the list and form stay as they were.
    if (result.sent == 0)
        return;
    // The user's name now is the new one only when the server accepted the rename.
    std::string name = m_record.name;
    const GLCommand& first = plan.commands.front();
    // Only the plan's first command is checked for a rename. If "bob" is renamed to "rob" and the
    // server accepts, "bob" is no longer among the active users, so the list selects "rob". If the
    // server rejects it, "bob" is still found and stays selected.
    if (first.effect == GLEffect::RenameUser && m_data.users.ActiveUsers().Find(name) < 0)
        name = first.value;
    FillList(name);
    // Read the user again, so the form shows what the server now holds and the next Change compares
    // with it (CHGRP toggles: sending a group twice would undo it).
    if (m_data.users.ActiveUsers().Find(name) >= 0)
        ShowUser(name);
}

void GLUserPage::Refresh()
{
    {
        // The scope closes before FillList, so the wait indication covers only the fetch.
        WaitObserver::Scope scope(m_data.waitObserver, QStringLiteral("Fetching the user list"));
        if (!m_data.users.LoadUserTables())
            m_progress->ShowText(QStringLiteral("The user list could not be read: ") +
                                 ByteText::Decode(m_data.channel.Status()));
        else
            m_progress->ShowText({});
    }
    FillList(m_shownUser);
}

void GLUserPage::AddUser()
{
    const std::string added = m_addDialog->Run();
    // The summary is shown whenever the dialog ran any command, even if no user was added.
    if (m_addDialog->LastResult().total > 0)
        m_progress->ShowText(ByteText::Decode(RunSummary(m_addDialog->LastResult())));
    // An empty name means no user was added, so the list and form stay unchanged.
    if (added.empty())
        return;
    FillList(added);
    ShowUser(added);
}

void GLUserPage::DeleteUser()
{
    const std::string name = SelectedUser();
    if (name.empty())
        return;
    const RunResult result = Run(UserCommands::Delete({name}, false));
    // With no command accepted the user is still present, so the list and form stay unchanged.
    if (result.accepted == 0)
        return;
    // The deleted user leaves the list and the form; nothing is selected, so a second Delete does
    // nothing by accident.
    FillList({});
    m_form->Clear();
    m_record = {};
    m_shownUser.clear();
}
