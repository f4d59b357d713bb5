/*
 * Asks for a site name with its own OK and Cancel buttons: OK runs the overridden accept(), which
 * closes the window only when IsValidSiteName takes the text and otherwise warns, clears the edit
 * and keeps it open. Cancel closes through reject() without any check, so Name() is only
 * meaningful after an accepted exec().
 */
#include "ui/sites/SiteNameDlg.h"

#include "store/SiteRules.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSiteNameDlg::CSiteNameDlg(const QString& name, QWidget* parent)
    : QDialog(parent), m_nameEdit(new QLineEdit(name, this))
{
    setObjectName(QStringLiteral("siteNameDlg"));
    setWindowTitle(QStringLiteral("Site Name"));
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    // Adding the buttons with these roles makes the box emit accepted and rejected for them.
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK is what Enter in the edit presses, so Enter also runs the check.
    ok->setDefault(true);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // accepted goes to the overridden accept below, so every OK passes through the name check.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSiteNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSiteNameDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_nameEdit);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

QString CSiteNameDlg::Name() const
{
    return m_nameEdit->text();
}

void CSiteNameDlg::accept()
{
    // The check is given the UTF-8 bytes of the typed text.
    if (!IsValidSiteName(m_nameEdit->text().toStdString())) {
        MessageBox::warning(this, QStringLiteral("Error"), QStringLiteral("Invalid sitename specified"));
        m_nameEdit->clear();
        m_nameEdit->setFocus();
        return;
    }
    QDialog::accept();
}
