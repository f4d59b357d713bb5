// The widgets of the site manager, kept apart from its flows.
#include "toolkit/NamedWidgets.h"
#include "ui/sites/DaemonCombo.h"
#include "ui/sites/SiteManagerDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

void SiteManagerDialog::BuildWidgets()
{
    m_siteList = new QTreeWidget(this);
    m_siteList->setObjectName(QStringLiteral("siteList"));
    m_siteList->setColumnCount(2);
    m_siteList->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Site Name")});
    m_siteList->setRootIsDecorated(false);
    m_siteList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_siteList->header()->resizeSection(0, 40);
    m_siteList->setMinimumWidth(220);

    m_nameEdit = NamedWidgets::Edit("siteNameEdit", this);
    m_ipEdit = NamedWidgets::Edit("ipEdit", this);
    m_portEdit = NamedWidgets::Edit("portEdit", this);
    m_userEdit = NamedWidgets::Edit("userEdit", this);
    m_passwordEdit = NamedWidgets::Edit("passwordEdit", this);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_remotePathEdit = NamedWidgets::Edit("remotePathEdit", this);
    m_daemonCombo = new DaemonCombo(true, this);
    m_daemonCombo->setObjectName(QStringLiteral("daemonCombo"));
    m_antiIdleCheckBox = new QCheckBox(QStringLiteral("Anti-Idle"), this);
    m_antiIdleCheckBox->setObjectName(QStringLiteral("antiIdleCheckBox"));
    m_passiveCheckBox = new QCheckBox(QStringLiteral("Passive Mode"), this);
    m_passiveCheckBox->setObjectName(QStringLiteral("passiveCheckBox"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Site Name"), m_nameEdit);
    form->addRow(QStringLiteral("IP Number"), m_ipEdit);
    form->addRow(QStringLiteral("Port"), m_portEdit);
    form->addRow(QStringLiteral("User Name"), m_userEdit);
    form->addRow(QStringLiteral("Password"), m_passwordEdit);
    form->addRow(QStringLiteral("Remote Path"), m_remotePathEdit);
    form->addRow(QStringLiteral("Daemon"), m_daemonCombo);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_antiIdleCheckBox);
    checks->addWidget(m_passiveCheckBox);
    checks->addStretch();
    form->addRow(checks);

    QPushButton* apply = NamedWidgets::Button(QStringLiteral("Apply"), "applyButton", this);
    QPushButton* connectButton = NamedWidgets::Button(QStringLiteral("Connect"), "connectButton", this);
    QPushButton* remove = NamedWidgets::Button(QStringLiteral("Delete Site"), "deleteSiteButton", this);
    QPushButton* copy = NamedWidgets::Button(QStringLiteral("Copy"), "copyButton", this);
    QPushButton* newSite = NamedWidgets::Button(QStringLiteral("New Site"), "newSiteButton", this);
    // Enter in an edit field presses none of these.
    for (QPushButton* button : {apply, connectButton, remove, copy, newSite})
        button->setAutoDefault(false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(newSite, 0, 0);
    buttons->addWidget(copy, 0, 1);
    buttons->addWidget(remove, 0, 2);
    buttons->addWidget(apply, 1, 0);
    buttons->addWidget(connectButton, 1, 2);

    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch();
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_siteList, 1);
    layout->addLayout(right, 1);
    resize(620, 340);

    connect(m_siteList, &QTreeWidget::itemSelectionChanged, this, &SiteManagerDialog::OnSelectionChanged);
    connect(m_siteList, &QTreeWidget::itemDoubleClicked, this, &SiteManagerDialog::OnConnect);
    connect(apply, &QPushButton::clicked, this, &SiteManagerDialog::OnApply);
    connect(connectButton, &QPushButton::clicked, this, &SiteManagerDialog::OnConnect);
    connect(remove, &QPushButton::clicked, this, &SiteManagerDialog::OnDelete);
    connect(copy, &QPushButton::clicked, this, &SiteManagerDialog::OnCopy);
    connect(newSite, &QPushButton::clicked, this, &SiteManagerDialog::OnNewSite);
}
