/*
 * Builds the user page of a RaidenFTPD site on top of the RaidenUserData store. Two table bindings
 * list the users with their groups and the groups with their members, and the form below shows the
 * store's current record. Choosing a user queries the store and redraws the form through
 * ShowRecord. The action buttons read the form or the selections and hand the work to the store
 * through Run, which reports refusals, then redraw the lists or the record. FillLists rebuilds
 * both tables after a change, keeps the selection, and drops a record whose user has vanished.
 */
#include "ui/raidenftpd/RaidenUserPage.h"

#include "daemons/raidenftpd/RaidenUserData.h"
#include "store/AppSettings.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TableBinding.h"
#include "ui_RaidenUserPage.h"

#include <QShowEvent>
#include <algorithm>

using namespace sitekeep;

RaidenUserPage::RaidenUserPage(RaidenUserData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RaidenUserPage>()), m_data(data), m_settings(settings)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("raidenUserPage"));
    // FillLists rewrites the first column header as a running total. The filter field matches on
    // both columns.
    m_users = new TableBinding(m_ui->userList, {QStringLiteral("Total: 0"), QStringLiteral("Groups")},
                               m_ui->userFilterEdit, this);
    m_users->SetFilterColumns({0, 1});
    // Column widths come from the settings and are written back by StoreColumnWidths.
    m_users->ApplyWidths(m_settings.rdUserColWidth);
    m_groups =
        new TableBinding(m_ui->groupList, {QStringLiteral("Group Name"), QStringLiteral("Member of")}, nullptr, this);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);
    Wire();
    ReapplySettings();
    // The form starts with whatever record the store already holds, which may be empty.
    ShowRecord();
}

RaidenUserPage::~RaidenUserPage() = default;

void RaidenUserPage::Wire()
{
    // Moving the current row fetches that user's record; ShowUser ignores a row of -1.
    connect(m_users, &TableBinding::currentRowChanged, this, &RaidenUserPage::ShowUser);
    connect(m_users, &TableBinding::rowActivated, this, [this](int row) {
        // The raw reply of the user query, in the console.
        const std::string name = m_data.Users()[static_cast<size_t>(row)].user;
        Run([&](const RunProgress& progress) { return m_data.Run(NamedCommand("USER", name), progress); });
    });
    connect(m_groups, &TableBinding::rowActivated, this, [this](int row) {
        const std::string group = m_groupRows[static_cast<size_t>(row)].group;
        // No GINFO is sent for a row named kNoGroup, the same name FillLists shows for users
        // without groups.
        if (group != kNoGroup)
            Run([&](const RunProgress& progress) { return m_data.Run(NamedCommand("GINFO", group), progress); });
    });
    connect(m_ui->changeButton, &QPushButton::clicked, this, &RaidenUserPage::Change);
    connect(m_ui->changeGroupsButton, &QPushButton::clicked, this, [this] {
        // Change groups takes the selected user names, while append and delete take whole
        // memberships. Each also takes the typed group and the selected groups.
        RunGroupPlan(RaidenChangeGroups(SelectedUsers(), ByteEdit::Read(m_ui->newGroupEdit), SelectedGroups()));
    });
    connect(m_ui->appendGroupsButton, &QPushButton::clicked, this, [this] {
        RunGroupPlan(RaidenAppendGroups(SelectedMemberships(), ByteEdit::Read(m_ui->newGroupEdit), SelectedGroups()));
    });
    connect(m_ui->deleteGroupButton, &QPushButton::clicked, this,
            [this] { RunGroupPlan(RaidenDeleteGroups(SelectedMemberships(), SelectedGroups())); });
    connect(m_ui->deleteUserButton, &QPushButton::clicked, this, &RaidenUserPage::DeleteUsers);
    connect(m_ui->deleteUserIpsButton, &QPushButton::clicked, this, [this] { DeleteIps(false); });
    connect(m_ui->deleteSiteIpsButton, &QPushButton::clicked, this, [this] { DeleteIps(true); });
    connect(m_ui->giveCreditsButton, &QPushButton::clicked, this, [this] { Credits("GIVE"); });
    connect(m_ui->takeCreditsButton, &QPushButton::clicked, this, [this] { Credits("TAKE"); });
    connect(m_ui->addIpButton, &QPushButton::clicked, this, &RaidenUserPage::AddIp);
    connect(m_ui->clearAllButton, &QPushButton::clicked, this, &RaidenUserPage::ClearAll);
}

void RaidenUserPage::FillPage(bool users, bool groups)
{
    // Either kind of change refills both lists, because the group list is also built from the
    // users.
    if (users || groups)
        FillLists();
}

void RaidenUserPage::ReapplySettings()
{
    // The store is given the fixed group names each time settings are reapplied, including the
    // call from the constructor.
    m_data.SetFixedGroups(FixedGroupNames(m_settings.rdFixedGroups));
    ListColourDelegate::Apply(m_ui->userList, m_settings);
    ListColourDelegate::Apply(m_ui->groupList, m_settings);
}

void RaidenUserPage::StoreColumnWidths()
{
    m_settings.rdUserColWidth = m_users->Widths();
}

QString RaidenUserPage::SelectedName() const
{
    const int row = m_users->CurrentRow();
    return row < 0 ? QString() : m_users->Row(row).value(0);
}

void RaidenUserPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FillLists();
}

void RaidenUserPage::FillLists()
{
    // The selection is remembered by name before the rows are replaced, because row numbers can
    // shift after a reload.
    const std::vector<std::string> selected = SelectedUsers();
    const std::string current = m_data.Record().username;

    std::vector<QStringList> rows;
    std::vector<int> keep;
    int currentRow = -1;
    const auto& users = m_data.Users();
    rows.reserve(users.size());
    for (size_t i = 0; i < users.size(); ++i) {
        const RaidenMembership& user = users[i];
        rows.push_back(
            {ByteText::Decode(user.user), ByteText::Decode(user.groups.empty() ? std::string(kNoGroup) : user.groups)});
        if (std::find(selected.begin(), selected.end(), user.user) != selected.end())
            keep.push_back(static_cast<int>(i));
        if (!current.empty() && user.user == current)
            currentRow = static_cast<int>(i);
    }
    m_users->SetRows(std::move(rows));
    m_users->SetHeader(0, QStringLiteral("Total: ") + QString::number(users.size()));
    // When none of the previously selected users remain, the shown record's user is selected
    // instead. For example, with no selection and the record's user at row 2, keep becomes {2}.
    if (currentRow >= 0 && keep.empty())
        keep.push_back(currentRow);
    m_users->SelectRows(keep, currentRow);

    // The group rows are rebuilt from the users and the store's groups and kept in m_groupRows,
    // which SelectedGroups and the GINFO handler index by row.
    m_groupRows = RaidenGroupRows(users, m_data.Groups());
    std::vector<QStringList> groupRows;
    for (const RaidenGroupRow& row : m_groupRows) {
        QStringList members;
        for (const std::string& member : row.members)
            members << ByteText::Decode(member);
        groupRows.push_back({ByteText::Decode(row.group), members.join(QStringLiteral(", "))});
    }
    m_groups->SetRows(std::move(groupRows));

    // A user who is no longer listed (deleted, or another site) is not shown.
    if (currentRow < 0 && !current.empty()) {
        // The record is cleared first, so ShowRecord then empties the form.
        m_data.ClearRecord();
        ShowRecord();
    }
}

void RaidenUserPage::ShowUser(int row)
{
    if (row < 0)
        return;
    // QueryUser fills the store's record, which ShowRecord then reads.
    m_data.QueryUser(m_data.Users()[static_cast<size_t>(row)].user);
    ShowRecord();
}

void RaidenUserPage::ShowRecord()
{
    const RaidenUserRecord& record = m_data.Record();
    ByteEdit::Show(m_ui->userEdit, record.username);
    const QString userClass = ByteText::Decode(record.userClass);
    m_ui->classCombo->clear();
    for (const std::string& choice : RaidenClassChoices(record))
        m_ui->classCombo->addItem(ByteText::Decode(choice));
    // An empty username means there is no record, so no class is chosen. Otherwise the class is
    // found by its decoded text, giving -1 when it is not among the choices.
    m_ui->classCombo->setCurrentIndex(record.username.empty() ? -1 : m_ui->classCombo->findText(userClass));
    ByteEdit::Show(m_ui->ratioEdit, record.ratio);
    m_ui->enabledCheckBox->setChecked(RaidenShownEnabled(record));
    const std::pair<QLineEdit*, const std::string*> shown[] = {
        {m_ui->creditsEdit, &record.availableCredit},
        {m_ui->dlSpeedEdit, &record.downloadSpeed},
        {m_ui->ulSpeedEdit, &record.uploadSpeed},
        {m_ui->totalDownloadedEdit, &record.totalDownload},
        {m_ui->totalUploadedEdit, &record.totalUploaded},
        {m_ui->createdEdit, &record.created},
        {m_ui->timeoutEdit, &record.timeoutValue},
        {m_ui->lastonEdit, &record.laston},
        {m_ui->commentEdit, &record.comment},
    };
    for (const auto& [edit, value] : shown)
        ByteEdit::Show(edit, *value);
    // These fields are inputs rather than shown values: they start empty for each record, and
    // ReadForm sends whatever has been typed into them.
    for (QLineEdit* edit : {m_ui->loginsEdit, m_ui->passwordEdit, m_ui->yearEdit, m_ui->monthEdit, m_ui->dayEdit})
        edit->clear();
    const std::pair<QComboBox*, const std::vector<std::string>*> lists[] = {
        {m_ui->userAllowedCombo, &record.allowedIps},
        {m_ui->userDeniedCombo, &record.deniedIps},
        {m_ui->siteAllowedCombo, &m_data.IPs().allowed},
        {m_ui->siteDeniedCombo, &m_data.IPs().denied},
    };
    for (const auto& [combo, masks] : lists) {
        combo->clear();
        for (const std::string& mask : *masks)
            combo->addItem(ByteText::Decode(mask), QByteArray::fromStdString(mask));
        // No mask is chosen until the operator picks one.
        combo->setCurrentIndex(-1);
    }
}

RaidenUserForm RaidenUserPage::ReadForm() const
{
    RaidenUserForm form;
    form.userClass = ByteText::Encode(m_ui->classCombo->currentText(), ByteText::Encoding::Utf8);
    // When the class text is unchanged, the record's own bytes are kept. A class that does not
    // survive decoding and UTF-8 re-encoding is therefore sent back exactly as it came.
    if (m_ui->classCombo->currentText() == ByteText::Decode(m_data.Record().userClass))
        form.userClass = m_data.Record().userClass;
    form.ratio = ByteEdit::Read(m_ui->ratioEdit);
    form.enabled = m_ui->enabledCheckBox->isChecked();
    form.year = ByteEdit::Read(m_ui->yearEdit);
    form.month = ByteEdit::Read(m_ui->monthEdit);
    form.day = ByteEdit::Read(m_ui->dayEdit);
    form.logins = ByteEdit::Read(m_ui->loginsEdit);
    form.password = ByteEdit::Read(m_ui->passwordEdit);
    return form;
}

std::vector<std::string> RaidenUserPage::SelectedUsers() const
{
    std::vector<std::string> names;
    for (const RaidenMembership& user : SelectedMemberships())
        names.push_back(user.user);
    return names;
}

std::vector<RaidenMembership> RaidenUserPage::SelectedMemberships() const
{
    std::vector<RaidenMembership> users;
    for (int row : m_users->SelectedRows()) {
        // Rows that fall outside the store's users are skipped.
        if (row >= 0 && static_cast<size_t>(row) < m_data.Users().size())
            users.push_back(m_data.Users()[static_cast<size_t>(row)]);
    }
    return users;
}

std::vector<std::string> RaidenUserPage::SelectedGroups() const
{
    std::vector<std::string> groups;
    for (int row : m_groups->SelectedRows()) {
        if (row >= 0 && static_cast<size_t>(row) < m_groupRows.size())
            groups.push_back(m_groupRows[static_cast<size_t>(row)].group);
    }
    return groups;
}

bool RaidenUserPage::Run(const std::function<RunResult(const RunProgress&)>& work)
{
    const RunResult result = m_progress->Run(work);
    if (!result.refusal.empty())
        MessageBox::warning(this, QString(), ByteText::Decode(result.refusal));
    return result.AllAccepted();
}

void RaidenUserPage::Change()
{
    const RaidenUserForm form = ReadForm();
    Run([&](const RunProgress& progress) { return m_data.ChangeUser(form, progress); });
    // Both lists are refilled and the record redrawn whether or not the change was accepted.
    FillLists();
    ShowRecord();
}

void RaidenUserPage::RunGroupPlan(const CommandPlan& plan)
{
    if (Run([&](const RunProgress& progress) { return m_data.RunAndReload(plan, progress); }))
        m_ui->newGroupEdit->clear();
    FillLists();
}

void RaidenUserPage::DeleteUsers()
{
    const std::vector<std::string> users = SelectedUsers();
    if (users.empty()) {
        // Nothing is asked when no user is selected; the hint goes to the progress strip.
        m_progress->ShowText(QStringLiteral("Select a user first."));
        return;
    }
    QStringList names;
    for (const std::string& user : users)
        names << ByteText::Decode(user);
    if (MessageBox::question(this, QStringLiteral("Delete User"),
                             QStringLiteral("Delete ") + names.join(QStringLiteral(", ")) + QStringLiteral("?")) !=
        QMessageBox::Yes)
        return;
    RunGroupPlan(RaidenDeleteUsers(users));
}

void RaidenUserPage::DeleteIps(bool site)
{
    QComboBox* allowed = site ? m_ui->siteAllowedCombo : m_ui->userAllowedCombo;
    QComboBox* denied = site ? m_ui->siteDeniedCombo : m_ui->userDeniedCombo;
    auto mask = [](QComboBox* combo) {
        // A combo with nothing picked gives an empty mask for that side.
        return combo->currentIndex() < 0 ? std::string() : combo->currentData().toByteArray().toStdString();
    };
    const std::string allowedMask = mask(allowed);
    const std::string deniedMask = mask(denied);
    // The site flag chooses between the site-wide mask lists and the shown user's own.
    Run([&](const RunProgress& progress) { return m_data.DeleteIps(allowedMask, deniedMask, site, progress); });
    ShowRecord();
}

void RaidenUserPage::Credits(const char* verb)
{
    const std::string amount = ByteEdit::Read(m_ui->creditAmountEdit);
    // The progress argument is unused, because Credits and AddIp are called without one.
    if (Run([&](const RunProgress&) { return m_data.Credits(verb, amount); }))
        m_ui->creditAmountEdit->clear();
    ShowRecord();
}

void RaidenUserPage::AddIp()
{
    const std::string mask = ByteEdit::Read(m_ui->addIpEdit);
    // An empty mask field sends nothing.
    if (mask.empty())
        return;
    if (Run([&](const RunProgress&) { return m_data.AddIp(mask); }))
        m_ui->addIpEdit->clear();
    ShowRecord();
}

void RaidenUserPage::ClearAll()
{
    // Only the choices and inputs are cleared; the shown record's values and the lists stay as
    // they are.
    for (QComboBox* combo :
         {m_ui->userAllowedCombo, m_ui->userDeniedCombo, m_ui->siteAllowedCombo, m_ui->siteDeniedCombo})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit : {m_ui->newGroupEdit, m_ui->loginsEdit, m_ui->passwordEdit, m_ui->yearEdit, m_ui->monthEdit,
                            m_ui->dayEdit, m_ui->creditAmountEdit, m_ui->addIpEdit})
        edit->clear();
}
