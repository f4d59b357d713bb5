/*
 * Builds the site-commands page of a RaidenFTPD site. Buttons generated from the command tables
 * are laid out in grids and joined into one tab order with the form's own widgets. Every button
 * turns its command into a CommandPlan, which runs through the progress strip; a refusal is shown
 * in a warning box. The group combo is refilled from the store whenever the program shows the
 * page. Get Info fetches the users online into a list, and its raw names, kept in m_onlineUsers,
 * feed kick and user info by row.
 */
#include "ui/raidenftpd/RaidenSitePage.h"

#include "daemons/raidenftpd/RaidenSiteCommands.h"
#include "daemons/raidenftpd/RaidenUserData.h"
#include "store/AppSettings.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TableBinding.h"
#include "toolkit/WaitObserver.h"
#include "ui_RaidenSitePage.h"

#include <QShowEvent>

using namespace sitekeep;

namespace {

// AddButtons gives a caption longer than this many characters a full grid row.
constexpr int kShortCaption = 14;

// "LIST USER" gives "listUserButton": the command's words, the first in lower case.
QString ButtonName(std::string_view command)
{
    QString name;
    bool first = true;
    for (const QString& word : QString::fromLatin1(command.data(), static_cast<qsizetype>(command.size()))
                                   .toLower()
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Each later word gets an upper-case first letter, so "list user" becomes "list" + "User".
        // SkipEmptyParts drops empty words, so double spaces add nothing.
        name += first ? word : word.left(1).toUpper() + word.mid(1);
        first = false;
    }
    return name + QStringLiteral("Button");
}

} // namespace

RaidenSitePage::RaidenSitePage(RaidenUserData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RaidenSitePage>()), m_data(data), m_settings(settings)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("raidenSitePage"));
    AddButtons(m_ui->statisticsGrid, RaidenStatisticsButtons(), 2);
    AddButtons(m_ui->listGrid, RaidenListButtons(), 2);
    AddButtons(m_ui->serverGrid, RaidenServerButtons(), 2);
    m_online = new TableBinding(m_ui->onlineList, {QStringLiteral("User Name")}, nullptr, this);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);
    // This must come after the AddButtons calls, because the tab order reads the generated buttons
    // out of the grids.
    SetTabOrder();

    connect(m_ui->alltimeGroupUlButton, &QPushButton::clicked, this,
            [this] { Run(RaidenArgumentCommand("GROUPUL", GroupText())); });
    connect(m_ui->alltimeGroupDlButton, &QPushButton::clicked, this,
            [this] { Run(RaidenArgumentCommand("GROUPDL", GroupText())); });
    const std::pair<QPushButton*, const char*> pathButtons[] = {
        {m_ui->freeButton, "FREE"}, {m_ui->dupeButton, "DUPE"}, {m_ui->undupeButton, "UNDUPE"}};
    for (const auto& [button, verb] : pathButtons) {
        // verb = verb captures a copy of the structured binding, which a lambda cannot capture by
        // name before C++20.
        connect(button, &QPushButton::clicked, this, [this, verb = verb] {
            // Nothing is sent while the field is empty.
            if (!m_ui->pathEdit->text().isEmpty())
                Run(RaidenPathCommand(verb, ByteEdit::Read(m_ui->pathEdit)));
        });
    }
    connect(m_ui->newButton, &QPushButton::clicked, this,
            [this] { Run(RaidenArgumentCommand("NEW", ByteEdit::Read(m_ui->entriesEdit))); });
    connect(m_ui->getInfoButton, &QPushButton::clicked, this, &RaidenSitePage::GetInfo);
    connect(m_ui->kickUserButton, &QPushButton::clicked, this, [this] { Run(RaidenKickUsers(SelectedUsers())); });
    connect(m_ui->userInfoButton, &QPushButton::clicked, this, [this] {
        // A current row of -1 means no user is chosen, and nothing is sent. Otherwise the row
        // indexes m_onlineUsers, which GetInfo fills together with the table.
        const int row = m_online->CurrentRow();
        if (row >= 0)
            Run(NamedCommand("USER", m_onlineUsers[static_cast<size_t>(row)]));
    });
    ReapplySettings();
}

RaidenSitePage::~RaidenSitePage() = default;

void RaidenSitePage::AddButtons(QGridLayout* grid, const std::vector<RaidenSiteButton>& buttons, int columns)
{
    int cell = 0;
    for (const RaidenSiteButton& entry : buttons) {
        const QString caption = QString::fromUtf8(entry.caption.data(), static_cast<qsizetype>(entry.caption.size()));
        auto* button = new QPushButton(caption, this);
        button->setObjectName(ButtonName(entry.command));
        button->setAutoDefault(false);
        // The lambda captures its own std::string copy of the command, built from the table entry.
        const std::string command(entry.command);
        connect(button, &QPushButton::clicked, this, [this, command] { Run(CommandPlan::Of(command)); });
        // A long caption takes a row of its own.
        const int span = caption.size() > kShortCaption ? columns : 1;
        // With 2 columns, a long caption that reaches cell 3 (row 1, column 1) moves to cell 4,
        // the start of row 2, and takes both columns. Cell 3 stays empty, and the next button
        // starts at cell 6.
        if (span > 1 && cell % columns != 0)
            cell += columns - cell % columns;
        grid->addWidget(button, cell / columns, cell % columns, 1, span);
        cell += span;
    }
}

void RaidenSitePage::SetTabOrder()
{
    // Box by box, as the page reads: the buttons made from the command tables sit among the form's own.
    auto buttons = [](QGridLayout* grid) {
        QList<QWidget*> widgets;
        for (int i = 0; i < grid->count(); ++i)
            widgets << grid->itemAt(i)->widget();
        return widgets;
    };
    const QList<QWidget*> order =
        buttons(m_ui->statisticsGrid) +
        QList<QWidget*>{m_ui->groupCombo, m_ui->alltimeGroupUlButton, m_ui->alltimeGroupDlButton} +
        buttons(m_ui->listGrid) + buttons(m_ui->serverGrid) +
        QList<QWidget*>{m_ui->pathEdit,       m_ui->freeButton,    m_ui->dupeButton, m_ui->undupeButton,
                        m_ui->entriesEdit,    m_ui->newButton,     m_ui->onlineList, m_ui->getInfoButton,
                        m_ui->kickUserButton, m_ui->userInfoButton};
    // Each call chains one widget after the one before it, so Tab walks the list from start to
    // end.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The users flag is ignored: the group combo is the only part of this page filled from the store.
void RaidenSitePage::FillPage(bool, bool groups)
{
    if (groups)
        FillGroups();
}

void RaidenSitePage::ReapplySettings()
{
    ListColourDelegate::Apply(m_ui->onlineList, m_settings);
}

QString RaidenSitePage::SelectedName() const
{
    const int row = m_online->CurrentRow();
    return row < 0 ? QString() : m_online->Row(row).value(0);
}

void RaidenSitePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Only shows caused by the program refill the groups.
    if (!event->spontaneous())
        FillGroups();
}

void RaidenSitePage::FillGroups()
{
    // The chosen group is remembered by its shown text. If that text is gone after the refill, the
    // combo falls back to its first entry.
    const QString chosen = m_ui->groupCombo->currentText();
    m_ui->groupCombo->clear();
    for (const std::string& group : m_data.Groups())
        m_ui->groupCombo->addItem(ByteText::Decode(group), QByteArray::fromStdString(group));
    const int index = m_ui->groupCombo->findText(chosen);
    m_ui->groupCombo->setCurrentIndex(index >= 0 ? index : 0);
}

std::string RaidenSitePage::GroupText() const
{
    // With no group chosen, the command gets an empty argument.
    return m_ui->groupCombo->currentIndex() < 0 ? std::string()
                                                : m_ui->groupCombo->currentData().toByteArray().toStdString();
}

void RaidenSitePage::GetInfo()
{
    std::optional<std::vector<std::string>> names;
    {
        // The scope object lives only around the query, so the wait has ended before any result or
        // failure is shown.
        WaitObserver::Scope scope(m_waitObserver, QStringLiteral("Fetching the users online"));
        names = m_data.QueryOnlineUsers();
    }
    if (!names) {
        // A refused WHO, a reply without the table or no connection: the list shows what it showed.
        m_progress->ShowText(ByteText::Decode(m_data.OnlineFailure()));
        return;
    }
    // m_onlineUsers and the table rows are built from the same vector in the same order, so a
    // table row is an index into m_onlineUsers.
    m_onlineUsers = std::move(*names);
    std::vector<QStringList> rows;
    for (const std::string& name : m_onlineUsers)
        rows.push_back({ByteText::Decode(name)});
    m_online->SetRows(std::move(rows));
    m_progress->ShowText(QString::number(m_onlineUsers.size()) + QStringLiteral(" user(s) online."));
}

std::vector<std::string> RaidenSitePage::SelectedUsers() const
{
    std::vector<std::string> users;
    // The names are the raw bytes from the last successful Get Info, in the order SelectedRows
    // returns them.
    for (int row : m_online->SelectedRows())
        users.push_back(m_onlineUsers[static_cast<size_t>(row)]);
    return users;
}

void RaidenSitePage::Run(const CommandPlan& plan)
{
    const RunResult result = m_progress->Run([&](const RunProgress& progress) { return m_data.Run(plan, progress); });
    // Only a non-empty refusal text raises the warning; accepted commands report nothing here.
    if (!result.refusal.empty())
        MessageBox::warning(this, QString(), ByteText::Decode(result.refusal));
}
