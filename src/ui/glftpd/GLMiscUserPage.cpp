/*
 * Runs user commands on the users selected in a list that shows the user model shared with the
 * other user pages. Each action builds a plan with UserCommands for the selected names and runs it
 * through a command progress. After accepted commands the model is reloaded and the same names are
 * selected again. The selection is remembered by name across every reset of the shared model,
 * whoever causes it. The re-add and purge combos come from the deleted users, and the group combo
 * from the group store each time the page is shown.
 */
#include "ui/glftpd/GLMiscUserPage.h"

#include "daemons/glftpd/GLFlags.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserCommands.h"
#include "store/AppSettings.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/TableBinding.h"
#include "ui/glftpd/UserTableModel.h"
#include "ui_GLMiscUserPage.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

using namespace sitekeep;

namespace {

// Names from the server keep their bytes in the combo's item data.
void FillCombo(QComboBox* combo, const std::vector<std::string>& names)
{
    // Each item shows a displayable line of the name, and its data holds the exact bytes that
    // later go into commands.
    combo->clear();
    for (const std::string& name : names)
        combo->addItem(ByteText::Line(name), QByteArray::fromStdString(name));
    // The first item becomes current; an empty list leaves no current item.
    combo->setCurrentIndex(names.empty() ? -1 : 0);
}

std::string ComboBytes(const QComboBox* combo)
{
    // Empty when there is no current item; callers treat an empty result as "nothing chosen".
    return combo->currentIndex() < 0 ? std::string() : combo->currentData().toByteArray().toStdString();
}

std::vector<std::string> Names(const UserTable& table)
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(table.Count()));
    // Names in table row order.
    for (int i = 0; i < table.Count(); ++i)
        names.push_back(table.Row(i).name);
    return names;
}

} // namespace

GLMiscUserPage::GLMiscUserPage(const GLPageData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GLMiscUserPage>()), m_data(data), m_settings(settings)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("glMiscUserPage"));
    // The binding shows the shared user model filtered by the filter edit; the rows it reports are
    // indexes into the active user table, as NameAt reads them.
    m_list = new TableBinding(m_ui->userList, &m_data.userModel, m_ui->userFilterEdit, this);
    m_list->SetColumns({UserTableModel::Name, UserTableModel::Credits, UserTableModel::Group, UserTableModel::Uploaded,
                        UserTableModel::Downloaded});
    m_list->SetNumericColumns({UserTableModel::Credits, UserTableModel::Uploaded, UserTableModel::Downloaded});
    m_list->SetFilterColumns({UserTableModel::Name, UserTableModel::Group});
    m_list->ApplyWidths(m_settings.glMiscUserColWidth);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);
    for (const GLFlag& flag : GLFlags::All())
        m_ui->flagCombo->addItem(QString::fromLatin1(flag.name), QByteArray(flag.name));
    // Starts disabled; the by-group radio's toggle handler switches it together with the group
    // combo.
    m_ui->flagCombo->setEnabled(false);
    Wire();
    ReapplySettings();
}

GLMiscUserPage::~GLMiscUserPage() = default;

void GLMiscUserPage::Wire()
{
    Ui::GLMiscUserPage& ui = *m_ui;
    // The list model is shared with the other user lists: whoever reloads it, the selected users stay
    // selected here. The names are taken when the selection changes, since by the time of a reload
    // the table may already have moved its rows.
    connect(m_ui->userList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // While the model is being reset its rows vanish and the selection empties; ignoring those
        // changes keeps the names selected before the reset.
        if (!m_reloading)
            m_keptSelection = SelectedUsers();
    });
    connect(&m_data.userModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_reloading = true; });
    connect(&m_data.userModel, &QAbstractItemModel::modelReset, this, [this] {
        m_reloading = false;
        // After any reset the kept names are selected again, and the combos are refilled, since
        // the deleted users may have changed.
        Select(m_keptSelection);
        FillListCombos();
    });
    connect(m_list, &TableBinding::rowActivated, this,
            [this](int row) { Send(UserCommands::UserInfo(m_settings.usercommand, NameAt(row))); });
    connect(ui.giveButton, &QPushButton::clicked, this, [this] {
        // The amount is read when the button is clicked, not when the connection is made.
        const std::string amount = ByteEdit::Read(m_ui->amountEdit);
        ForSelected([&](const auto& names) { return UserCommands::Credits(true, names, amount); });
    });
    connect(ui.takeButton, &QPushButton::clicked, this, [this] {
        const std::string amount = ByteEdit::Read(m_ui->amountEdit);
        ForSelected([&](const auto& names) { return UserCommands::Credits(false, names, amount); });
    });
    connect(ui.sendButton, &QPushButton::clicked, this, [this] {
        const std::string message = ByteEdit::Read(m_ui->messageEdit);
        ForSelected([&](const auto& names) { return UserCommands::Message(names, message); });
    });
    // Each "Change" sets one field of every selected user.
    auto change = [this](QPushButton* button, const char* field, std::function<std::string()> value) {
        connect(button, &QPushButton::clicked, this, [this, field, value] {
            const std::string text = value();
            ForSelected([&](const auto& names) { return UserCommands::Change(names, field, text); });
        });
    };
    change(ui.homeDirButton, "homedir", [this] { return ByteEdit::Read(m_ui->homeDirEdit); });
    change(ui.startupDirButton, "startup_dir", [this] { return ByteEdit::Read(m_ui->startupDirEdit); });
    // Ratio and section are joined by one space, for example "3" and "0" give "3 0"; both empty
    // still give " ".
    change(ui.sratioButton, "sratio",
           [this] { return ByteEdit::Read(m_ui->ratioEdit) + " " + ByteEdit::Read(m_ui->sectionEdit); });
    change(ui.timeFrameButton, "timeframe",
           [this] { return ByteEdit::Read(m_ui->startEdit) + " " + ByteEdit::Read(m_ui->stopEdit); });
    connect(ui.userInfoButton, &QPushButton::clicked, this, [this] {
        QueryEach([this](const std::string& name) { return UserCommands::UserInfo(m_settings.usercommand, name); });
    });
    // Each query returns one command text per user; these go to QueryEach.
    connect(ui.userStatsButton, &QPushButton::clicked, this, [this] { QueryEach(&UserCommands::UserStats); });
    connect(ui.lastSeenButton, &QPushButton::clicked, this, [this] { QueryEach(&UserCommands::LastSeen); });
    connect(ui.deleteButton, &QPushButton::clicked, this, &GLMiscUserPage::DeleteUsers);
    connect(ui.readdButton, &QPushButton::clicked, this, &GLMiscUserPage::ReAdd);
    connect(ui.purgeButton, &QPushButton::clicked, this, &GLMiscUserPage::Purge);
    // Both list buttons send the configured command text as it stands.
    connect(ui.listDetailedButton, &QPushButton::clicked, this, [this] { Send(m_settings.userscommand); });
    connect(ui.listShortButton, &QPushButton::clicked, this, [this] { Send(m_settings.usercommand); });
    connect(ui.listButton, &QPushButton::clicked, this, &GLMiscUserPage::List);
    // The radio buttons are one group: choosing one enables only its own combo.
    connect(ui.byGroupRadio, &QRadioButton::toggled, this, [this](bool on) {
        m_ui->groupCombo->setEnabled(on);
        m_ui->flagCombo->setEnabled(!on);
    });
}

std::string GLMiscUserPage::NameAt(int row) const
{
    const UserTable& users = m_data.users.ActiveUsers();
    // Rows outside the active table give an empty name.
    return row >= 0 && row < users.Count() ? users.Row(row).name : std::string();
}

std::vector<std::string> GLMiscUserPage::SelectedUsers() const
{
    std::vector<std::string> names;
    for (int row : m_list->SelectedRows())
        if (std::string name = NameAt(row); !name.empty())
            names.push_back(std::move(name));
    return names;
}

std::string GLMiscUserPage::SelectedUser() const
{
    return NameAt(m_list->CurrentRow());
}

QString GLMiscUserPage::SelectedName() const
{
    return ByteText::Decode(SelectedUser());
}

// The list follows its model, so only the combos are refilled here.
void GLMiscUserPage::FillPage(bool users, bool groups)
{
    // The list follows its model, which whoever read the users has reloaded.
    (void)users;
    (void)groups;
    FillListCombos();
}

void GLMiscUserPage::ReapplySettings()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        SettingsLook::SetEditColours(edit, m_settings.controltextcolor, m_settings.controlbgcolor);
    ListColourDelegate::Apply(m_ui->userList, m_settings);
}

void GLMiscUserPage::StoreColumnWidths()
{
    m_settings.glMiscUserColWidth = m_list->Widths();
}

void GLMiscUserPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ReapplySettings();
    FillListCombos();
    // Public group names come first, then private ones; the group combo is refilled only when the
    // page is shown.
    std::vector<std::string> groups = m_data.groups.GroupNames();
    for (std::string& name : m_data.groups.PrivateGroupNames())
        groups.push_back(std::move(name));
    FillCombo(m_ui->groupCombo, groups);
    // The flag combo goes back to its first flag on every show.
    m_ui->flagCombo->setCurrentIndex(0);
}

void GLMiscUserPage::Forget()
{
    // The flag combo is left alone, since its flags do not come from the site.
    m_progress->ShowText({});
    m_ui->readdCombo->clear();
    m_ui->purgeCombo->clear();
    m_ui->groupCombo->clear();
}

void GLMiscUserPage::Fill(const std::vector<std::string>& names)
{
    // Reloading resets the shared model, which triggers the reset handlers; the given names are
    // then selected explicitly.
    m_data.userModel.Reload();
    Select(names);
}

void GLMiscUserPage::Select(const std::vector<std::string>& names)
{
    std::vector<int> rows;
    // Names missing from the active table are dropped; the first one found becomes current.
    for (const std::string& name : names)
        if (const int row = m_data.users.ActiveUsers().Find(name); row >= 0)
            rows.push_back(row);
    m_list->SelectRows(rows, rows.empty() ? -1 : rows.front());
}

void GLMiscUserPage::FillListCombos()
{
    const std::vector<std::string> deleted = Names(m_data.users.DeletedUsers());
    FillCombo(m_ui->readdCombo, deleted);
    // "<ALL>" is always the first purge entry and is passed to Purge as it stands, so the purge
    // combo is never empty while filled.
    std::vector<std::string> purgeable{"<ALL>"};
    purgeable.insert(purgeable.end(), deleted.begin(), deleted.end());
    FillCombo(m_ui->purgeCombo, purgeable);
}

RunResult GLMiscUserPage::Run(const GLCommandPlan& plan)
{
    return m_progress->Run(
        [&](const GLCommandRunner::Progress& progress) { return m_data.runner.Run(plan, progress); });
}

void GLMiscUserPage::ForSelected(const std::function<GLCommandPlan(const std::vector<std::string>&)>& build)
{
    const std::vector<std::string> names = SelectedUsers();
    if (names.empty()) {
        m_progress->ShowText(QStringLiteral("No user selected: select one or more users in the list."));
        return;
    }
    const RunResult result = Run(build(names));
    // Only accepted commands reload the list, and the same users are selected again.
    if (result.accepted > 0)
        Fill(names);
}

void GLMiscUserPage::QueryEach(const std::function<std::string(const std::string&)>& text)
{
    std::vector<std::string> texts;
    for (const std::string& name : SelectedUsers())
        texts.push_back(text(name));
    // The message appears only when no user is selected.
    if (texts.empty()) {
        m_progress->ShowText(QStringLiteral("No user selected: select one or more users in the list."));
        return;
    }
    // Queries only: they may go pipelined, and none can stop the others.
    const GLCommandPlan plan = PlainPlan(texts);
    m_progress->Run([&](const CommandProgress::Steps& steps) {
        // The plan serves only for its command list; nothing is reloaded afterwards, since queries
        // change no data.
        return RunQueryCommands(m_data.channel, plan.commands, steps.ForQueries());
    });
}

void GLMiscUserPage::Send(const std::string& text)
{
    Run(PlainPlan({text}));
}

void GLMiscUserPage::List()
{
    // By flag, the current flag's name bytes are sent with the configured listing command.
    if (m_ui->byFlagRadio->isChecked()) {
        Send(UserCommands::ListByFlag(m_settings.userscommand, ComboBytes(m_ui->flagCombo)));
        return;
    }
    const std::string group = ComboBytes(m_ui->groupCombo);
    if (group.empty()) {
        m_progress->ShowText(QStringLiteral("No group to list: the site has no groups."));
        return;
    }
    Send(UserCommands::ListByGroup(m_settings.userscommand, group));
}

void GLMiscUserPage::DeleteUsers()
{
    const std::vector<std::string> names = SelectedUsers();
    if (names.empty()) {
        m_progress->ShowText(QStringLiteral("No user selected: select one or more users in the list."));
        return;
    }
    const MessageBox::Button answer = MessageBox::question(
        this, QStringLiteral("Delete users "),
        QStringLiteral("Yes will delete and purge all users.\nNo will only delete the users, not purge them."),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    // Cancel sends nothing. Yes deletes and purges, and No only deletes.
    if (answer == QMessageBox::Cancel)
        return;
    const RunResult result = Run(UserCommands::Delete(names, answer == QMessageBox::Yes));
    if (result.accepted > 0)
        AfterUserMove({});
}

void GLMiscUserPage::ReAdd()
{
    const std::string name = ComboBytes(m_ui->readdCombo);
    if (name.empty()) {
        m_progress->ShowText(QStringLiteral("No deleted user to re-add."));
        return;
    }
    // The re-added user is selected once the list has been reloaded.
    if (Run(UserCommands::ReAdd(name)).accepted > 0)
        AfterUserMove({name});
}

void GLMiscUserPage::Purge()
{
    const std::string name = ComboBytes(m_ui->purgeCombo);
    // Empty only when the combo holds no items, as after Forget.
    if (name.empty())
        return;
    if (Run(UserCommands::Purge(name)).accepted > 0)
        FillListCombos();
}

void GLMiscUserPage::AfterUserMove(const std::vector<std::string>& select)
{
    Fill(select);
    // Member counts (and the credits per group) follow the users that came or went.
    if (m_data.reloadGroups)
        m_data.reloadGroups();
}
