/*
 * Asks for a site name and checks it with IsValidSiteName when OK is pressed; a name that fails
 * brings a warning, empties the edit and keeps the prompt open, so an accepted prompt always holds
 * a name that passed the check.
 */
#include "ui/sites/SiteNameDialog.h"

#include "store/SiteRules.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/NamedWidgets.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SiteNameDialog::SiteNameDialog(const QString& name, QWidget* parent)
    : QDialog(parent), m_nameEdit(new QLineEdit(name, this))
{
    setObjectName(QStringLiteral("siteNameDialog"));
    setWindowTitle(QStringLiteral("Site Name"));
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // Everything is selected, so the first keystroke replaces the suggested name.
    m_nameEdit->selectAll();

    QDialogButtonBox* buttons = NamedWidgets::OkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_nameEdit);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

QString SiteNameDialog::Name() const
{
    return m_nameEdit->text();
}

void SiteNameDialog::accept()
{
    if (!IsValidSiteName(m_nameEdit->text().toStdString())) {
        MessageBox::warning(this, QStringLiteral("Error"), QStringLiteral("Invalid sitename specified"));
        // The rejected name is cleared and focus goes back to the edit for another try.
        m_nameEdit->clear();
        m_nameEdit->setFocus();
        return;
    }
    QDialog::accept();
}
