#include "ui/sites/NewSiteDialog.h"

#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/NamedWidgets.h"
#include "toolkit/WindowTitle.h"
#include "ui/sites/DaemonCombo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

NewSiteDialog::NewSiteDialog(SiteStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_nameEdit(NamedWidgets::Edit("siteNameEdit", this)),
      m_ipEdit(NamedWidgets::Edit("ipEdit", this)), m_portEdit(NamedWidgets::Edit("portEdit", this)),
      m_userEdit(NamedWidgets::Edit("userEdit", this)), m_passwordEdit(NamedWidgets::Edit("passwordEdit", this)),
      m_daemonCombo(new DaemonCombo(true, this))
{
    setObjectName(QStringLiteral("newSiteDialog"));
    WindowTitle::Set(this, QString());
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_daemonCombo->setObjectName(QStringLiteral("daemonCombo"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Site Name"), m_nameEdit);
    form->addRow(QStringLiteral("IP Number"), m_ipEdit);
    form->addRow(QStringLiteral("Port"), m_portEdit);
    form->addRow(QStringLiteral("User"), m_userEdit);
    form->addRow(QStringLiteral("Password"), m_passwordEdit);
    form->addRow(QStringLiteral("Daemon Type"), m_daemonCombo);

    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setDefault(true);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(add, &QPushButton::clicked, this, &NewSiteDialog::OnAdd);
    connect(cancel, &QPushButton::clicked, this, &NewSiteDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);
}

void NewSiteDialog::OnAdd()
{
    SiteEntry site;
    site.name = m_nameEdit->text().toStdString();
    site.ip = m_ipEdit->text().toStdString();
    site.port = m_portEdit->text().toStdString();
    site.user = m_userEdit->text().toStdString();
    site.passw = m_passwordEdit->text().toStdString();
    site.ftpd = m_daemonCombo->Daemon();
    if (site.ftpd.empty()) {
        MessageBox::stop(this, QStringLiteral("No FTPD specified"),
                         QStringLiteral("You have to select an FTPD from the list"));
        return;
    }
    site.aidle = 0;
    site.passive = 0;
    m_store.AddSite(site);
    accept();
}
