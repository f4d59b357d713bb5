/*
 * Lists the site's public and private groups from the group store and runs group commands on the
 * selected ones through a command progress that reports and can stop them. FillList rebuilds the
 * rows from the store and keeps m_rowNames in the same row order, so every action turns selected
 * rows back into listed names. Each action builds a command plan with GroupCommands, runs it, and
 * refills the list afterwards. A refill reselects groups by name, because the row of a group can
 * change between refills. Actions that move users read the user tables again first.
 */
#include "ui/glftpd/GLGroupPage.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/GLValues.h"
#include "store/AppSettings.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/TableBinding.h"
#include "toolkit/WaitObserver.h"
#include "ui/glftpd/FlagBoxes.h"
#include "ui/glftpd/UserTableModel.h"
#include "ui_GLGroupPage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>

using namespace sitekeep;

namespace {

// Column count handed to both FlagBoxes grids; the add and remove grids use the same count.
constexpr int kFlagColumns = 3;

// A leading '*' marks a private group as listed; an empty name counts as public.
bool IsPrivate(const std::string& name)
{
    return !name.empty() && name[0] == '*';
}

} // namespace

GLGroupPage::GLGroupPage(const GLPageData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GLGroupPage>()), m_data(data), m_settings(settings)
{
    // setupUi must come first: everything below reaches into the generated widgets.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("glGroupPage"));
    // No model is passed, so this binding holds plain text rows set by FillList, and its row
    // numbers index m_rowNames directly.
    m_list = new TableBinding(m_ui->groupList,
                              {QStringLiteral("#"), QStringLiteral("Group Name"), QStringLiteral("Description")},
                              nullptr, this);
    // Column 0 holds the member counts, so it sorts as numbers rather than as text.
    m_list->SetNumericColumns({0});
    m_list->ApplyWidths(m_settings.glGroupColWidth);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);
    // Both flag grids must exist before Wire, which pairs their boxes index by index.
    m_addFlags = std::make_unique<FlagBoxes>(this, m_ui->addFlagsGrid, kFlagColumns, QStringLiteral("addFlag"),
                                             m_ui->ratioEdit, m_ui->addCustomEdit);
    m_removeFlags = std::make_unique<FlagBoxes>(this, m_ui->removeFlagsGrid, kFlagColumns, QStringLiteral("removeFlag"),
                                                m_ui->addCustomEdit, m_ui->removeCustomEdit);
    Wire();
    ReapplySettings();
    // Starts with nothing selected, so Group Info begins empty.
    FillList({});
}

GLGroupPage::~GLGroupPage() = default;

void GLGroupPage::Wire()
{
    // Both the selection and the current row drive Group Info, so it follows clicks and keyboard
    // moves alike.
    connect(m_ui->groupList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &GLGroupPage::ShowGroup);
    connect(m_list, &TableBinding::currentRowChanged, this, &GLGroupPage::ShowGroup);
    // A flag is either added or removed: checking it in one column clears it in the other.
    for (int i = 0; i < GLFlags::kCount; ++i) {
        QCheckBox* add = m_addFlags->Box(i);
        QCheckBox* remove = m_removeFlags->Box(i);
        // Only a box turning on clears its partner; the cleared partner emits toggled(false),
        // which does nothing, so the two handlers cannot bounce back and forth.
        connect(add, &QCheckBox::toggled, remove, [remove](bool on) {
            if (on)
                remove->setChecked(false);
        });
        connect(remove, &QCheckBox::toggled, add, [add](bool on) {
            if (on)
                add->setChecked(false);
        });
    }
    connect(m_ui->addGroupButton, &QPushButton::clicked, this, &GLGroupPage::AddGroup);
    connect(m_ui->deleteGroupButton, &QPushButton::clicked, this, &GLGroupPage::DeleteGroups);
    connect(m_ui->deleteUsersButton, &QPushButton::clicked, this, &GLGroupPage::DeleteUsers);
    connect(m_ui->changeButton, &QPushButton::clicked, this, &GLGroupPage::Change);
    connect(m_ui->clearAllButton, &QPushButton::clicked, this, &GLGroupPage::ClearAll);
    connect(m_ui->ginfoButton, &QPushButton::clicked, this, &GLGroupPage::GroupInfo);
}

std::vector<std::string> GLGroupPage::SelectedGroups() const
{
    std::vector<std::string> names;
    // Rows beyond m_rowNames are skipped rather than indexed.
    for (int row : m_list->SelectedRows())
        if (row >= 0 && row < static_cast<int>(m_rowNames.size()))
            names.push_back(m_rowNames[static_cast<size_t>(row)]);
    return names;
}

std::string GLGroupPage::SelectedGroup() const
{
    const int row = m_list->CurrentRow();
    // Empty when there is no current row.
    return row >= 0 && row < static_cast<int>(m_rowNames.size()) ? m_rowNames[static_cast<size_t>(row)] : std::string();
}

QString GLGroupPage::SelectedName() const
{
    return ByteText::Decode(SelectedGroup());
}

void GLGroupPage::FillPage(bool users, bool groups)
{
    // Member counts change with the users too.
    if (users || groups)
        FillList(SelectedGroups());
}

// Every line edit on the page gets the colours, including any inside the flag grids.
void GLGroupPage::ReapplySettings()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        SettingsLook::SetEditColours(edit, m_settings.controltextcolor, m_settings.controlbgcolor);
    ListColourDelegate::Apply(m_ui->groupList, m_settings);
}

void GLGroupPage::StoreColumnWidths()
{
    m_settings.glGroupColWidth = m_list->Widths();
}

// The store may have changed while the page was hidden, so the list is rebuilt and the same groups
// stay selected.
void GLGroupPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ReapplySettings();
    FillList(SelectedGroups());
}

void GLGroupPage::Forget()
{
    // Clears the last command's status text, then rebuilds the list from the store with nothing
    // selected.
    m_progress->ShowText({});
    FillList({});
}

void GLGroupPage::FillList(const std::vector<std::string>& names)
{
    std::vector<QStringList> rows;
    m_rowNames.clear();
    // Public groups come first, then private ones; m_rowNames gets one name per row in exactly
    // that order.
    for (const GroupRow& group : m_data.groups.Groups()) {
        rows.push_back(
            {ByteText::Decode(group.memberCount), ByteText::Decode(group.name), ByteText::Decode(group.description)});
        m_rowNames.push_back(group.name);
    }
    for (const PrivateGroupRow& group : m_data.groups.PrivateGroups()) {
        // Private groups have no member count in the store, so their count cell shows "-".
        rows.push_back({QStringLiteral("-"), ByteText::Decode(group.name), ByteText::Decode(group.description)});
        m_rowNames.push_back(group.name);
    }
    m_list->SetRows(std::move(rows));
    m_list->SetHeader(0, QStringLiteral("Total Groups: ") + QString::number(m_data.groups.GroupCount()));
    // The count header is wider than the counts under it: it stays readable whatever width was stored.
    QHeaderView* header = m_ui->groupList->header();
    // The stored width is kept when it is wider; it is only widened up to the header's size hint.
    header->resizeSection(0, std::max(header->sectionSize(0), header->sectionSizeHint(0)));
    std::vector<int> selected;
    // Each name selects the first row with that exact listed name; names no longer in the store
    // are dropped. For example, names {"b", "gone"} with rows a, b select only row 1.
    for (const std::string& name : names)
        for (size_t row = 0; row < m_rowNames.size(); ++row)
            if (m_rowNames[row] == name) {
                selected.push_back(static_cast<int>(row));
                break;
            }
    // The first selected row becomes current, or none when nothing matched.
    m_list->SelectRows(selected, selected.empty() ? -1 : selected.front());
    // Group Info is refreshed from the rebuilt rows.
    ShowGroup();
}

void GLGroupPage::ShowGroup()
{
    // Group Info shows a group only when exactly one is selected; with none or several both boxes
    // are emptied.
    m_shownName.clear();
    m_shownDescription.clear();
    const std::vector<std::string> names = SelectedGroups();
    if (names.size() == 1) {
        const std::string& name = names.front();
        // The '*' decides which table holds the description. A name missing from the store still
        // shows, with an empty description.
        if (IsPrivate(name)) {
            if (const int index = m_data.groups.FindPrivateGroup(name); index >= 0)
                m_shownDescription = m_data.groups.PrivateGroups()[static_cast<size_t>(index)].description;
        } else if (const int index = m_data.groups.FindGroup(name); index >= 0) {
            m_shownDescription = m_data.groups.Groups()[static_cast<size_t>(index)].description;
        }
        m_shownName = name;
    }
    // The name box shows the name without its star, while m_shownName keeps the listed form so
    // Change can restore the boxes.
    ByteEdit::Show(m_ui->infoNameEdit, glvalues::WithoutStar(m_shownName));
    ByteEdit::Show(m_ui->infoDescriptionEdit, m_shownDescription);
}

RunResult GLGroupPage::Run(const GLCommandPlan& plan)
{
    // The lambda borrows plan by reference; this is sound because m_progress->Run returns the
    // finished result.
    return m_progress->Run(
        [&](const GLCommandRunner::Progress& progress) { return m_data.runner.Run(plan, progress); });
}

bool GLGroupPage::NoSelection(const std::vector<std::string>& groups)
{
    // True only after the status line has told the user to select something.
    if (!groups.empty())
        return false;
    m_progress->ShowText(QStringLiteral("No group selected: select one or more groups in the list."));
    return true;
}

void GLGroupPage::AddGroup()
{
    const std::string name = ByteEdit::Read(m_ui->addNameEdit);
    const RunResult result = Run(GroupCommands::Add(name, ByteEdit::Read(m_ui->addDescriptionEdit)));
    // Nothing went out, so the list and the boxes stay as they are.
    if (result.sent == 0)
        return;
    // The store holds the group only if the server accepted it; otherwise the typed name and
    // description stay for another try, and the old selection is kept.
    if (m_data.groups.FindGroup(name) < 0) {
        FillList(SelectedGroups());
        return;
    }
    // Added: the boxes are ready for the next group, and the new one is selected.
    m_ui->addNameEdit->clear();
    m_ui->addDescriptionEdit->clear();
    FillList({name});
}

void GLGroupPage::DeleteGroups()
{
    const std::vector<std::string> groups = SelectedGroups();
    if (NoSelection(groups))
        return;
    // The public groups go; the private ones stay, and the status line names them.
    std::vector<std::string> publicGroups;
    QStringList privateGroups;
    for (const std::string& group : groups) {
        if (IsPrivate(group))
            privateGroups << ByteText::Decode(group);
        else
            publicGroups.push_back(group);
    }
    // Only private groups were selected: this is a warning, and nothing is sent.
    if (publicGroups.empty()) {
        MessageBox::warning(this, QStringLiteral("Invalid Group"), QStringLiteral("Can't delete private groups"));
        return;
    }
    const QString kept = privateGroups.isEmpty() ? QString()
                                                 : QStringLiteral("Can't delete private groups: ") +
                                                       privateGroups.join(QStringLiteral(", ")) + QStringLiteral(".");
    // Every question first, then the groups answered with Yes in one run that can be stopped.
    GLCommandPlan plan;
    for (const std::string& group : publicGroups) {
        const QString question = QStringLiteral("Are you sure you want to delete the group ") +
                                 ByteText::Decode(group) + QStringLiteral("?");
        if (MessageBox::question(this, QStringLiteral("Delete Group"), question) == QMessageBox::Yes)
            AppendPlan(plan, GroupCommands::Delete(group));
    }
    // Every question answered No and no refusal to report: only the note about the kept private
    // groups is shown.
    if (plan.commands.empty() && !plan.Refused()) {
        m_progress->ShowText(kept);
        return;
    }
    Run(plan);
    // The note is appended after the run's own summary, so neither replaces the other.
    if (!kept.isEmpty())
        m_progress->ShowText(m_progress->Text() + QStringLiteral(" ") + kept);
    FillList(SelectedGroups());
}

bool GLGroupPage::DeleteMembers(const std::string& group, bool purge)
{
    // The group's listing names its members; its reply is shown like every other command's.
    const RunResult listed = Run(PlainPlan({GroupCommands::MembersListing(m_settings.userscommand, group)}));
    // Only a stop or a lost connection ends the caller's loop; a rejected listing still leads to
    // an empty member list below.
    if (listed.stopped || listed.connectionLost)
        return false;
    GLCommandPlan plan =
        GroupCommands::DeleteUsers(group, GroupCommands::MembersFromListing(m_data.channel.Reply()), purge);
    if (purge) {
        GLCommandPlan remove = GroupCommands::Delete(group);
        // A private group cannot go: its members still do, and the line says why the group stays.
        if (!remove.Refused())
            AppendPlan(plan, std::move(remove));
        else if (!plan.Refused())
            plan.notice = remove.refusal;
    }
    // The summary ends with the notice.
    const RunResult result = Run(plan);
    // Refused or rejected commands still return true, so the caller goes on to the next group.
    return !result.stopped && !result.connectionLost;
}

void GLGroupPage::DeleteUsers()
{
    const std::vector<std::string> groups = SelectedGroups();
    if (NoSelection(groups))
        return;
    // Each group gets its own question. Yes purges its members and removes it, No only deletes the
    // members, and Cancel skips this group and all later ones.
    for (const std::string& group : groups) {
        const MessageBox::Button answer = MessageBox::question(
            this, QStringLiteral("Delete users in group ") + ByteText::Decode(group),
            QStringLiteral("Yes will delete and purge all users then remove the group.\nNo will only delete the "
                           "users, not purge them."),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || !DeleteMembers(group, answer == QMessageBox::Yes))
            break;
    }
    // The user tables are read again even when the first question was cancelled; the same groups
    // stay selected.
    ReloadUsers(SelectedGroups());
}

// Each field keeps the raw bytes typed. Change treats a plan with no commands as "every field
// empty and no flag checked".
GLGroupForm GLGroupPage::ReadOptions() const
{
    const Ui::GLGroupPage& ui = *m_ui;
    GLGroupForm form;
    form.flagsToAdd = m_addFlags->Read();
    form.flagsToRemove = m_removeFlags->Read();
    form.maxLogins = ByteEdit::Read(ui.loginsEdit);
    form.sameIp = ByteEdit::Read(ui.sameIpEdit);
    form.allotment = ByteEdit::Read(ui.allotmentEdit);
    form.allotmentSection = ByteEdit::Read(ui.allotmentSectionEdit);
    form.maxUploadSpeed = ByteEdit::Read(ui.ulSpeedEdit);
    form.maxDownloadSpeed = ByteEdit::Read(ui.dlSpeedEdit);
    form.maxSimUploads = ByteEdit::Read(ui.simUpEdit);
    form.maxSimDownloads = ByteEdit::Read(ui.simDownEdit);
    form.credits = ByteEdit::Read(ui.creditsEdit);
    form.timeLimit = ByteEdit::Read(ui.timeLimitEdit);
    form.ratio = ByteEdit::Read(ui.ratioEdit);
    form.sectionRatio = ByteEdit::Read(ui.sratioEdit);
    form.sectionRatioSection = ByteEdit::Read(ui.sratioSectionEdit);
    form.groupLogins = ByteEdit::Read(ui.groupLoginsEdit);
    form.timeFrameStart = ByteEdit::Read(ui.startEdit);
    form.timeFrameStop = ByteEdit::Read(ui.stopEdit);
    form.idleTime = ByteEdit::Read(ui.idleTimeEdit);
    form.groupSlots = ByteEdit::Read(ui.groupSlotsEdit);
    form.leechSlots = ByteEdit::Read(ui.leechSlotsEdit);
    form.homeDir = ByteEdit::Read(ui.homeDirEdit);
    form.startupDir = ByteEdit::Read(ui.startupDirEdit);
    form.tagline = ByteEdit::Read(ui.taglineEdit);
    form.comment = ByteEdit::Read(ui.commentEdit);
    return form;
}

void GLGroupPage::Change()
{
    const std::vector<std::string> groups = SelectedGroups();
    if (NoSelection(groups))
        return;
    const GLGroupForm options = ReadOptions();
    GLCommandPlan plan;
    std::vector<std::string> select;
    for (const std::string& group : groups) {
        GLGroupForm form = options;
        form.oldName = group;
        form.newName = group;
        // With several groups selected, name and description stay as they are, so only the options
        // and flags change.
        form.oldDescription = groups.size() == 1 ? m_shownDescription : std::string();
        form.newDescription = form.oldDescription;
        if (groups.size() == 1) {
            // Only the one group shown in "Group Info" takes a new name and description from there.
            form.newName = ByteEdit::Read(m_ui->infoNameEdit);
            form.newDescription = ByteEdit::Read(m_ui->infoDescriptionEdit);
        }
        AppendPlan(plan, GroupCommands::Change(form));
        // The name reselected afterwards: a private group keeps its listed name, and a public one
        // takes the new name without its star.
        select.push_back(IsPrivate(group) ? group : glvalues::WithoutStar(form.newName));
    }
    // A notice with no refusal warns the user, and the Group Info boxes go back to what the store
    // holds.
    if (!plan.notice.empty() && !plan.Refused()) {
        MessageBox::warning(this, QStringLiteral("Invalid operation on private groups"), ByteText::Decode(plan.notice));
        ByteEdit::Show(m_ui->infoNameEdit, glvalues::WithoutStar(m_shownName));
        ByteEdit::Show(m_ui->infoDescriptionEdit, m_shownDescription);
    }
    if (plan.commands.empty() && !plan.Refused()) {
        m_progress->ShowText(QStringLiteral("Nothing to change: every field is empty and no flag is checked, so "
                                            "nothing was sent."));
        return;
    }
    const RunResult result = Run(plan);
    if (result.sent == 0)
        return;
    // A rename the server refused leaves the old name in the store.
    for (size_t i = 0; i < select.size(); ++i)
        if (m_data.groups.FindGroup(select[i]) < 0 && m_data.groups.FindPrivateGroup(select[i]) < 0)
            select[i] = groups[i];
    ReloadUsers(select);
}

void GLGroupPage::ReloadUsers(const std::vector<std::string>& select)
{
    {
        WaitObserver::Scope scope(m_data.waitObserver, QStringLiteral("Fetching the user list"));
        // A failed read appends the channel status to the command summary instead of replacing it.
        if (!m_data.users.LoadUserTables())
            m_progress->ShowText(m_progress->Text() + QStringLiteral(" The user list could not be read: ") +
                                 ByteText::Decode(m_data.channel.Status()));
    }
    // The shared user model is reloaded so the other user lists show the moved users, then the
    // list refreshes the member counts.
    m_data.userModel.Reload();
    FillList(select);
}

void GLGroupPage::ClearAll()
{
    const Ui::GLGroupPage& ui = *m_ui;
    // Only these edits are cleared; the Group Info boxes, the custom flag edits and the flag boxes
    // stay as they are.
    for (QLineEdit* edit :
         {ui.addNameEdit,  ui.addDescriptionEdit, ui.dlSpeedEdit,       ui.ulSpeedEdit,   ui.simUpEdit,
          ui.simDownEdit,  ui.timeLimitEdit,      ui.creditsEdit,       ui.homeDirEdit,   ui.startupDirEdit,
          ui.idleTimeEdit, ui.groupLoginsEdit,    ui.taglineEdit,       ui.commentEdit,   ui.startEdit,
          ui.stopEdit,     ui.groupSlotsEdit,     ui.leechSlotsEdit,    ui.allotmentEdit, ui.allotmentSectionEdit,
          ui.ratioEdit,    ui.sratioEdit,         ui.sratioSectionEdit, ui.loginsEdit,    ui.sameIpEdit})
        edit->clear();
}

void GLGroupPage::GroupInfo()
{
    const std::vector<std::string> groups = SelectedGroups();
    if (NoSelection(groups))
        return;
    // With several groups selected, only the first in list order is queried.
    Run(PlainPlan({GroupCommands::GroupInfo(m_settings.ginfocommand, groups.front())}));
}
