/*
 * A masked one-line prompt built with the shared OK/Cancel box; Ask runs it modally and turns the
 * result into an optional standard string.
 */
#include "toolkit/PasswordDialog.h"

#include "toolkit/NamedWidgets.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The edit is a child of the dialog and is deleted with it.
PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent), m_passwordEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(QStringLiteral("Password Check"));
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    QDialogButtonBox* buttons = NamedWidgets::OkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_passwordEdit);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

QString PasswordDialog::Typed() const
{
    return m_passwordEdit->text();
}

std::optional<std::string> PasswordDialog::Ask(QWidget* parent)
{
    // The dialog lives on the stack and is gone when Ask returns, so the text is read before that.
    PasswordDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Converted to UTF-8; OK with an empty field gives an empty string, not nothing.
    return dialog.Typed().toStdString();
}
