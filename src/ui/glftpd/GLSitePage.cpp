/*
 * Runs the "Site functions" page. The constructor binds two plain tables, credits per group and
 * users online, with column widths from the settings, and Wire ties each button to a command.
 * Simple buttons go through Send, which writes "command: status" to the status line. Statistics,
 * period summary, credits and online users are read through a GLSiteData made per call. The credit
 * and online tables keep the server's raw names in m_creditGroups and m_onlineUsers, row by row,
 * so later commands use those bytes rather than decoded display text. The statistics filter combo
 * is rebuilt from the group data on each show and each group refill.
 */
#include "ui/glftpd/GLSitePage.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLSiteData.h"
#include "daemons/glftpd/SiteCommands.h"
#include "daemons/glftpd/SiteStatistics.h"
#include "daemons/glftpd/UserCommands.h"
#include "store/AppSettings.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/TableBinding.h"
#include "toolkit/WaitObserver.h"
#include "ui_GLSitePage.h"

#include <QLineEdit>
#include <QTreeView>

using namespace sitekeep;

namespace {

// Also restores the column header after UpdateCredits added the total to it.
const QString kCreditsHeader = QStringLiteral("Credits");

// Takes a megabyte count and returns the shared statistics sum formatting as a QString.
QString Sum(int64_t megabytes)
{
    return QString::fromStdString(FormatStatisticsSum(megabytes));
}

} // namespace

GLSitePage::GLSitePage(const GLPageData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GLSitePage>()), m_data(data), m_settings(settings)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("glSitePage"));
    // Column 1 holds the credits and sorts as a number. The widths come from settings that
    // StoreColumnWidths writes back.
    m_credits = new TableBinding(m_ui->creditsList, {QStringLiteral("Group Name"), kCreditsHeader}, nullptr, this);
    m_credits->SetNumericColumns({1});
    m_credits->ApplyWidths(m_settings.glSiteStatsColWidth);
    // Column 0 is the PID, sorted as a number.
    m_online = new TableBinding(m_ui->onlineList, {QStringLiteral("PID"), QStringLiteral("User Name")}, nullptr, this);
    m_online->SetNumericColumns({0});
    m_online->ApplyWidths(m_settings.glSiteOnlineColWidth);
    Wire();
    ReapplySettings();
}

GLSitePage::~GLSitePage() = default;

std::unique_ptr<GLSiteData> GLSitePage::SiteData() const
{
    // Made per use, so commands changed in the settings apply at once.
    return std::make_unique<GLSiteData>(m_data.channel, m_settings.swhocommand, m_settings.userscommand);
}

// An empty string from the builder means nothing is sent. An example is the user-stats button with
// no online row selected.
void GLSitePage::OnClick(QPushButton* button, std::function<std::string()> command)
{
    connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] {
        const std::string text = command();
        if (!text.empty())
            Send(text);
    });
}

void GLSitePage::Wire()
{
    // Each button passes its word to Statistics, which maps it to a StatisticsKind via
    // FindStatisticsKind.
    const std::pair<QPushButton*, const char*> statistics[] = {
        {m_ui->todayDlButton, "DAYDN"},       {m_ui->weekDlButton, "WKDN"},      {m_ui->monthDlButton, "MONTHDN"},
        {m_ui->alltimeDlButton, "ALDN"},      {m_ui->todayUlButton, "DAYUP"},    {m_ui->weekUlButton, "WKUP"},
        {m_ui->monthUlButton, "MONTHUP"},     {m_ui->alltimeUlButton, "ALUP"},   {m_ui->weekGroupDlButton, "GPWD"},
        {m_ui->alltimeGroupDlButton, "GPAD"}, {m_ui->weekGroupUlButton, "GPWK"}, {m_ui->alltimeGroupUlButton, "GPAL"},
    };
    for (const auto& [button, word] : statistics)
        connect(button, &QPushButton::clicked, this, [this, word] { Statistics(word); });
    connect(m_ui->periodButton, &QPushButton::clicked, this, &GLSitePage::PeriodSummary);
    connect(m_ui->creditsUpdateButton, &QPushButton::clicked, this, &GLSitePage::UpdateCredits);
    connect(m_ui->creditsClearButton, &QPushButton::clicked, this, &GLSitePage::ClearCredits);
    // Lists the activated group's users by its raw name. The bound check returns quietly when the
    // row no longer matches the stored groups, for example after ClearCredits.
    connect(m_credits, &TableBinding::rowActivated, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_creditGroups.size()))
            Send(UserCommands::ListByGroup(m_settings.userscommand, m_creditGroups[static_cast<size_t>(row)]));
    });

    using Info = SiteCommands::Info;
    const std::pair<QPushButton*, Info> infos[] = {
        {m_ui->welcomeButton, Info::Welcome},   {m_ui->rulesButton, Info::Rules},
        {m_ui->lastonButton, Info::Laston},     {m_ui->siteTimeButton, Info::SiteTime},
        {m_ui->loginLogButton, Info::LoginLog}, {m_ui->syslogButton, Info::Syslog},
        {m_ui->versionButton, Info::Version},   {m_ui->requestsButton, Info::Requests},
        {m_ui->trafficButton, Info::Traffic},
    };
    // These informational commands take no input; the command text depends only on the Info value.
    for (const auto& [button, info] : infos)
        OnClick(button, [info] { return SiteCommands::InfoCommand(info); });
    using DirList = SiteCommands::DirList;
    // The entry count is read from dirEntriesEdit at click time, so each click uses the box's
    // current content.
    for (const auto& [button, list] :
         {std::pair{m_ui->newButton, DirList::New}, std::pair{m_ui->nukesButton, DirList::Nukes},
          std::pair{m_ui->unnukesButton, DirList::Unnukes}}) {
        OnClick(button,
                [this, list] { return SiteCommands::DirListCommand(list, ByteEdit::Read(m_ui->dirEntriesEdit)); });
    }
    using Dupe = SiteCommands::Dupe;
    for (const auto& [button, dupe] :
         {std::pair{m_ui->searchButton, Dupe::Search}, std::pair{m_ui->dupeButton, Dupe::Dupe},
          std::pair{m_ui->undupeButton, Dupe::Undupe}}) {
        OnClick(button, [this, dupe] { return SiteCommands::DupeCommand(dupe, ByteEdit::Read(m_ui->dupeEdit)); });
    }

    connect(m_ui->getInfoButton, &QPushButton::clicked, this, &GLSitePage::GetInfo);
    // The online list is refreshed only when the channel accepted the kill; a rejected command
    // leaves the list unchanged.
    connect(m_ui->killButton, &QPushButton::clicked, this, [this] {
        const std::string pid = SelectedOnline(true);
        if (!pid.empty() && Send(SiteCommands::Kill(pid)))
            GetInfo(); // the session is gone: the list shows who is left
    });
    connect(m_ui->kickButton, &QPushButton::clicked, this, [this] {
        const std::string user = SelectedOnline(false);
        if (!user.empty() && Send(SiteCommands::Kick(user)))
            GetInfo();
    });
    // Shared by the button and by row activation. It uses the current row and ignores which row
    // was activated.
    const auto userInfo = [this] {
        const std::string user = SelectedOnline(false);
        if (user.empty())
            return;
        Send(UserCommands::UserInfo(m_settings.usercommand, user));
        // Keeps the selected row in view after the reply is shown.
        m_ui->onlineList->scrollTo(m_ui->onlineList->currentIndex());
    };
    connect(m_ui->userInfoButton, &QPushButton::clicked, this, userInfo);
    connect(m_online, &TableBinding::rowActivated, this, userInfo);
    OnClick(m_ui->userStatsButton, [this] {
        const std::string user = SelectedOnline(false);
        return user.empty() ? std::string() : UserCommands::UserStats(user);
    });
}

// The status is read after the send, so the line pairs the command text with this command's reply
// status.
bool GLSitePage::Send(const std::string& command)
{
    const bool accepted = m_data.channel.Send(command, true);
    // The line names what the command acted on (the user kicked, the PID killed) beside the answer.
    m_ui->statusLabel->setText(
        ByteText::Line(ByteText::Decode(command) + QStringLiteral(": ") + ByteText::Decode(m_data.channel.Status())));
    return accepted;
}

// The sum comes back through SiteData. The status line rebuilds the command text from the same
// kind, entries and filter, so it shows what was sent. Without a sum, the sum box keeps its
// previous value.
void GLSitePage::Statistics(const char* word)
{
    const std::optional<StatisticsKind> kind = FindStatisticsKind(word);
    // The combo's item data is the raw name: the literal "<ALL>" for the first item, otherwise a
    // group's bytes as the server wrote them.
    const std::string filter = m_ui->filterCombo->currentData().toByteArray().toStdString();
    const std::optional<int64_t> sum = SiteData()->Statistics(*kind, ByteEdit::Read(m_ui->entriesEdit), filter);
    m_ui->statusLabel->setText(
        ByteText::Line(ByteText::Decode(StatisticsCommand(*kind, ByteEdit::Read(m_ui->entriesEdit), filter)) +
                       QStringLiteral(": ") + ByteText::Decode(m_data.channel.Status())));
    if (sum)
        m_ui->sumEdit->setText(Sum(*sum));
}

void GLSitePage::PeriodSummary()
{
    // The four results are in the same order as the box rows: today, week, month, all time. Within
    // each row the order is upload, download, traffic.
    const std::array<PeriodStatistics, 4> periods = SiteData()->PeriodSummary(ByteEdit::Read(m_ui->entriesEdit));
    const std::array<std::array<QLineEdit*, 3>, 4> boxes = {{
        {m_ui->todayUlEdit, m_ui->todayDlEdit, m_ui->todayTrafficEdit},
        {m_ui->weekUlEdit, m_ui->weekDlEdit, m_ui->weekTrafficEdit},
        {m_ui->monthUlEdit, m_ui->monthDlEdit, m_ui->monthTrafficEdit},
        {m_ui->alltimeUlEdit, m_ui->alltimeDlEdit, m_ui->alltimeTrafficEdit},
    }};
    // A list that could not be read leaves its box as it was.
    for (size_t i = 0; i < periods.size(); ++i) {
        if (periods[i].upload)
            boxes[i][0]->setText(Sum(*periods[i].upload));
        if (periods[i].download)
            boxes[i][1]->setText(Sum(*periods[i].download));
        // Traffic() is optional like the other two, so a period missing either side can leave its
        // traffic box unchanged.
        if (const std::optional<int64_t> traffic = periods[i].Traffic())
            boxes[i][2]->setText(Sum(*traffic));
    }
    m_ui->statusLabel->setText(
        ByteText::Line(QStringLiteral("Period summary: ") + ByteText::Decode(m_data.channel.Status())));
}

// The fetch sits in its own scope, so the wait observer ends before the table is filled. The
// request uses the group names the group data currently holds.
bool GLSitePage::UpdateCredits()
{
    std::optional<GroupCreditsResult> credits;
    {
        WaitObserver::Scope scope(m_data.waitObserver, QStringLiteral("Fetching the credits per group"));
        credits = SiteData()->GroupCredits(m_data.groups.GroupNames());
    }
    if (!credits) {
        m_ui->statusLabel->setText(ByteText::Line(QStringLiteral("The credits per group could not be read: ") +
                                                  ByteText::Decode(m_data.channel.Status())));
        return false;
    }
    std::vector<QStringList> rows;
    // m_creditGroups is rebuilt alongside the rows, so row i of the table and entry i of the
    // vector name the same group.
    m_creditGroups.clear();
    for (const GroupCreditsRow& row : credits->rows) {
        rows.push_back({ByteText::Decode(row.group), QString::fromStdString(row.text)});
        m_creditGroups.push_back(row.group);
    }
    m_credits->SetRows(std::move(rows));
    // The total goes into the column header, which ClearCredits later resets to kCreditsHeader.
    m_credits->SetHeader(1, QStringLiteral("Credits: ") + QString::fromStdString(credits->totalText));
    return true;
}

void GLSitePage::ClearCredits()
{
    m_credits->SetRows({});
    m_creditGroups.clear();
    m_credits->SetHeader(1, kCreditsHeader);
    // Resized after the header text is reset, because the shorter header no longer needs the old
    // width.
    m_ui->creditsList->resizeColumnToContents(1);
}

void GLSitePage::GetInfo()
{
    std::optional<std::vector<OnlineUser>> online;
    {
        WaitObserver::Scope scope(m_data.waitObserver, QStringLiteral("Fetching the users online"));
        online = SiteData()->Online();
    }
    // A failed read leaves both the table and m_onlineUsers as they were, with no status message.
    if (!online)
        return;
    std::vector<QStringList> rows;
    for (const OnlineUser& user : *online)
        rows.push_back({ByteText::Decode(user.pid), ByteText::Decode(user.user)});
    // Replaced together with the rows, so SelectedOnline's row index matches the stored entry.
    m_onlineUsers = std::move(*online);
    m_online->SetRows(std::move(rows));
}

std::string GLSitePage::SelectedOnline(bool pid) const
{
    const int row = m_online->CurrentRow();
    // Returns empty when there is no current row (-1) or the row lies beyond the stored entries.
    if (row < 0 || row >= static_cast<int>(m_onlineUsers.size()))
        return {};
    const OnlineUser& user = m_onlineUsers[static_cast<size_t>(row)];
    return pid ? user.pid : user.user;
}

void GLSitePage::FillFilter()
{
    m_ui->filterCombo->clear();
    // The display text goes through ByteText::Line, while the item data keeps the raw bytes that
    // Statistics sends. Regular groups come before private groups.
    m_ui->filterCombo->addItem(QStringLiteral("<ALL>"), QByteArray("<ALL>"));
    for (const GroupRow& group : m_data.groups.Groups())
        m_ui->filterCombo->addItem(ByteText::Line(group.name), QByteArray::fromStdString(group.name));
    for (const PrivateGroupRow& group : m_data.groups.PrivateGroups())
        m_ui->filterCombo->addItem(ByteText::Line(group.name), QByteArray::fromStdString(group.name));
    // Each rebuild resets the selection to "<ALL>".
    m_ui->filterCombo->setCurrentIndex(0);
}

void GLSitePage::FillPage(bool users, bool groups)
{
    (void)users;
    // Only the group filter depends on page data; user changes have nothing to refill here.
    if (groups)
        FillFilter();
}

void GLSitePage::ReapplySettings()
{
    // Every line edit on the page gets the configured text and background colours, including the
    // statistics boxes.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        SettingsLook::SetEditColours(edit, m_settings.controltextcolor, m_settings.controlbgcolor);
    ListColourDelegate::Apply(m_ui->creditsList, m_settings);
    ListColourDelegate::Apply(m_ui->onlineList, m_settings);
}

void GLSitePage::StoreColumnWidths()
{
    m_settings.glSiteStatsColWidth = m_credits->Widths();
    m_settings.glSiteOnlineColWidth = m_online->Widths();
}

void GLSitePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ReapplySettings();
    // Rebuilt on each show, so a filter chosen earlier is reset to "<ALL>".
    FillFilter();
    m_ui->onlineList->scrollTo(m_ui->onlineList->currentIndex());
}

void GLSitePage::Forget()
{
    ClearCredits();
    m_online->SetRows({});
    m_onlineUsers.clear();
    // The sum box goes back to its placeholder text instead of being cleared.
    m_ui->sumEdit->setText(QStringLiteral("-= Sum Of Stats =-"));
    for (QLineEdit* edit : m_ui->extendedStatisticsBox->findChildren<QLineEdit*>())
        edit->clear();
    m_ui->statusLabel->clear();
    // The combo stays empty until the next show or group refill rebuilds it.
    m_ui->filterCombo->clear();
}
