/*
 * Run resets the boxes, lists the site's groups and blocks in exec; the Add User button calls
 * accept, which builds the GADDUSER plan and sends it through the page data's runner. Only a plan
 * the server fully accepts sets the returned name and closes the dialog; a refused plan or a
 * server failure keeps it open with a message, and a lost connection closes it as rejected.
 */
#include "ui/glftpd/AddUserDialog.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/UserCommands.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "ui/glftpd/GLPageData.h"
#include "ui_AddUserDialog.h"

#include <QLineEdit>
#include <array>

using namespace sitekeep;

AddUserDialog::AddUserDialog(const GLPageData& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AddUserDialog>()), m_data(data)
{
    m_ui->setupUi(this);
    connect(m_ui->addUserButton, &QPushButton::clicked, this, &AddUserDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &AddUserDialog::reject);
}

AddUserDialog::~AddUserDialog() = default;

std::string AddUserDialog::Run()
{
    m_added.clear();
    m_result = {};
    // Every line edit is emptied, the IP masks and password included.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->clear();
    m_ui->groupCombo->clear();
    for (const std::string& group : m_data.groups.GroupNames())
        m_ui->groupCombo->addItem(ByteText::Line(group), QByteArray::fromStdString(group));
    // With no groups the index is -1 and currentData is empty, so AddUser gets an empty group.
    m_ui->groupCombo->setCurrentIndex(m_ui->groupCombo->count() > 0 ? 0 : -1);
    m_ui->userEdit->setFocus();
    exec();
    // The password goes with the window, whatever became of it.
    m_ui->passwordEdit->clear();
    return m_added;
}

void AddUserDialog::accept()
{
    const std::string name = ByteEdit::Read(m_ui->userEdit);
    const std::array<std::string, 5> masks = {ByteEdit::Read(m_ui->ip0Edit), ByteEdit::Read(m_ui->ip1Edit),
                                              ByteEdit::Read(m_ui->ip2Edit), ByteEdit::Read(m_ui->ip3Edit),
                                              ByteEdit::Read(m_ui->ip4Edit)};
    const GLCommandPlan plan = UserCommands::AddUser(m_ui->groupCombo->currentData().toByteArray().toStdString(), name,
                                                     ByteEdit::Read(m_ui->passwordEdit), masks);
    // A plan refused on its values is never sent, and m_result stays as Run reset it.
    if (plan.Refused()) {
        MessageBox::plain(this, ByteText::Decode(plan.refusal));
        return;
    }
    m_result = m_data.runner.Run(plan);
    if (m_result.AllAccepted()) {
        m_added = name;
        QDialog::accept();
        return;
    }
    // The name stays empty; the caller can tell this case by LastResult.
    if (m_result.connectionLost) {
        QDialog::reject();
        return;
    }
    // Any other failure keeps the typed values and shows the channel's last status.
    MessageBox::warning(this, windowTitle(),
                        QStringLiteral("The server did not add the user:\n") +
                            ByteText::Decode(m_data.channel.Status()));
}
