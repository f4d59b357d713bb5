/*
 * Manages ioFTPD users: a filterable list of every user, a form for the shown user's record, and
 * Change and Delete buttons that act through the store. Selecting a row makes the store query that
 * user, and the form is then refilled from the store's record. Activating a row runs the raw UINFO
 * query through the progress widget. After Change or Delete the list is rebuilt from the store and
 * the shown login is selected again by name. If that login has vanished, the store's record is
 * cleared and the form shows the cleared record.
 */
#include "ui/ioftpd/IOUsersDialog.h"

#include "daemons/ioftpd/IOUserData.h"
#include "store/AppSettings.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TableBinding.h"
#include "ui_IOUsersDialog.h"

#include <QShowEvent>

using namespace sitekeep;

IOUsersDialog::IOUsersDialog(IOUserData& data, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::IOUsersDialog>()), m_data(data), m_settings(settings)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("ioUsersPage"));
    m_ipEdits = {m_ui->ip1Edit, m_ui->ip2Edit, m_ui->ip3Edit, m_ui->ip4Edit,
                 m_ui->ip5Edit, m_ui->ip6Edit, m_ui->ip7Edit, m_ui->ip8Edit};
    // "Total: 0" is only a starting title; FillList replaces it with the real count.
    m_users = new TableBinding(
        m_ui->userList,
        {QStringLiteral("Total: 0"), QStringLiteral("Group"), QStringLiteral("WkUp"), QStringLiteral("WkDn")},
        m_ui->userFilterEdit, this);
    // The weekly upload and download columns are marked numeric, and the filter edit matches only
    // the name and group columns.
    m_users->SetNumericColumns({2, 3});
    m_users->SetFilterColumns({0, 1});
    m_users->ApplyWidths(m_settings.ioUserColWidth);
    m_progress = new CommandProgress(this);
    m_ui->progressLayout->addWidget(m_progress);
    m_progress->DisableWhileRunning(this);

    connect(m_users, &TableBinding::currentRowChanged, this, &IOUsersDialog::ShowUser);
    // The row is used directly as an index into m_data.Users(), so the list's row order is taken
    // to follow the store's order.
    connect(m_users, &TableBinding::rowActivated, this, [this](int row) {
        // The raw reply of the user query, in the console.
        const std::string name = m_data.Users()[static_cast<size_t>(row)].name;
        m_progress->Run([&](const RunProgress& progress) { return m_data.Run(NamedCommand("UINFO", name), progress); });
    });
    connect(m_ui->changeButton, &QPushButton::clicked, this, &IOUsersDialog::Change);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &IOUsersDialog::Delete);
    ReapplySettings();
}

IOUsersDialog::~IOUsersDialog() = default;

// The groups flag is ignored because this page lists no groups.
void IOUsersDialog::FillPage(bool users, bool)
{
    if (users)
        FillList();
}

void IOUsersDialog::ReapplySettings()
{
    ListColourDelegate::Apply(m_ui->userList, m_settings);
}

void IOUsersDialog::StoreColumnWidths()
{
    m_settings.ioUserColWidth = m_users->Widths();
}

QString IOUsersDialog::SelectedName() const
{
    const int row = m_users->CurrentRow();
    return row < 0 ? QString() : m_users->Row(row).value(0);
}

void IOUsersDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Non-spontaneous show events come from the application, such as switching to this page, so
    // the list is refilled then. Window-system events, such as restoring from minimized, are
    // spontaneous and do not refill it.
    if (!event->spontaneous())
        FillList();
}

void IOUsersDialog::FillList()
{
    // The shown login is read before the rows are rebuilt so that the selection can be restored
    // afterwards.
    const std::string current = m_data.Record().login;
    std::vector<QStringList> rows;
    int currentRow = -1;
    const auto& users = m_data.Users();
    rows.reserve(users.size());
    for (size_t i = 0; i < users.size(); ++i) {
        const IOUserRow& user = users[i];
        rows.push_back({ByteText::Decode(user.name), ByteText::Decode(user.group), ByteText::Decode(user.weekUp),
                        ByteText::Decode(user.weekDown)});
        // Names are compared as raw bytes before decoding, so only the exact same login matches.
        if (!current.empty() && user.name == current)
            currentRow = static_cast<int>(i);
    }
    m_users->SetRows(std::move(rows));
    m_users->SetHeader(0, QStringLiteral("Total: ") + QString::number(users.size()));
    if (currentRow >= 0) {
        m_users->SelectRows({currentRow}, currentRow);
    } else if (!current.empty()) {
        m_data.ClearRecord(); // no longer listed: deleted, or another site
        ShowRecord();
    }
}

void IOUsersDialog::ShowUser(int row)
{
    // Row -1 means the selection was cleared; the form keeps what it last showed.
    if (row < 0)
        return;
    // Every change of selection sends a query to the site before the form is refilled.
    m_data.QueryUser(m_data.Users()[static_cast<size_t>(row)].name);
    ShowRecord();
}

void IOUsersDialog::ShowRecord()
{
    const IOUserRecord& record = m_data.Record();
    // The password is not in this table; its box is emptied below, so a stored password is never
    // displayed.
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {m_ui->userEdit, &record.login},      {m_ui->groupEdit, &record.group},
        {m_ui->taglineEdit, &record.tagline}, {m_ui->flagsEdit, &record.flags},
        {m_ui->creditsEdit, &record.credits}, {m_ui->ratioEdit, &record.ratio},
        {m_ui->weekUpEdit, &record.weekUp},   {m_ui->weekDownEdit, &record.weekDown},
    };
    for (const auto& [edit, value] : fields)
        ByteEdit::Show(edit, *value);
    for (size_t i = 0; i < m_ipEdits.size(); ++i)
        ByteEdit::Show(m_ipEdits[i], record.ips[i]);
    m_ui->passwordEdit->clear();
}

IOUserRecord IOUsersDialog::ReadForm() const
{
    // Starts from the store's record, so values without a box read here keep their stored values.
    // The login, week-up and week-down boxes are shown but never read back.
    IOUserRecord form = m_data.Record();
    form.password = ByteEdit::Read(m_ui->passwordEdit);
    form.group = ByteEdit::Read(m_ui->groupEdit);
    form.tagline = ByteEdit::Read(m_ui->taglineEdit);
    form.flags = ByteEdit::Read(m_ui->flagsEdit);
    form.credits = ByteEdit::Read(m_ui->creditsEdit);
    form.ratio = ByteEdit::Read(m_ui->ratioEdit);
    for (size_t i = 0; i < m_ipEdits.size(); ++i)
        form.ips[i] = ByteEdit::Read(m_ipEdits[i]);
    return form;
}

void IOUsersDialog::Change()
{
    const IOUserRecord form = ReadForm();
    const RunResult result =
        m_progress->Run([&](const RunProgress& progress) { return m_data.ChangeUser(form, progress); });
    // A non-empty refusal means the server rejected the change; the list and form are left
    // untouched.
    if (!result.refusal.empty()) {
        MessageBox::warning(this, QString(), ByteText::Decode(result.refusal));
        return; // the typed values stay for the operator to mend
    }
    // FillList runs first because it may clear the store's record when the login has vanished;
    // ShowRecord then shows whatever record remains.
    FillList();
    ShowRecord();
}

void IOUsersDialog::Delete()
{
    const int row = m_users->CurrentRow();
    if (row < 0) {
        // Without a selection nothing is asked or sent.
        m_progress->ShowText(QStringLiteral("Select a user first."));
        return;
    }
    // The name is copied before the question so that the command uses the login that was selected
    // when Delete was pressed.
    const std::string name = m_data.Users()[static_cast<size_t>(row)].name;
    if (MessageBox::question(this, QStringLiteral("Delete"),
                             QStringLiteral("Delete ") + ByteText::Decode(name) + QStringLiteral("?")) !=
        QMessageBox::Yes)
        return;
    m_progress->Run([&](const RunProgress&) { return m_data.DeleteUser(name); });
    // Once the store no longer lists the deleted login, FillList clears the record, and ShowRecord
    // then shows that cleared record.
    FillList();
    ShowRecord();
}
