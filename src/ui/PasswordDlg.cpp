/*
 * A modal dialog that asks for a single password, with a masked line edit above OK and Cancel. Ask
 * builds the dialog on the stack, runs it with exec and returns the typed text only when the
 * dialog was accepted. Closing it any other way gives nothing.
 */
#include "ui/PasswordDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPasswordDlg::CPasswordDlg(QWidget* parent) : QDialog(parent), m_passwordEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("passwordDlg"));
    setWindowTitle(QStringLiteral("Password Check"));
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("okButton"));
    // OK is the default button, so pressing Enter in the edit accepts the dialog.
    ok->setDefault(true);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPasswordDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_passwordEdit);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

QString CPasswordDlg::Typed() const
{
    return m_passwordEdit->text();
}

std::optional<std::string> CPasswordDlg::Ask(QWidget* parent)
{
    CPasswordDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // toStdString gives UTF-8. An empty entry that was accepted still returns an empty string, not
    // nullopt.
    return dialog.Typed().toStdString();
}
