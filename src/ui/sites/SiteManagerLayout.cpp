// The widgets of the site manager, kept apart from its flows.
#include "toolkit/NamedWidgets.h"
#include "ui/sites/SiteFieldsWidget.h"
#include "ui/sites/SiteManagerDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

// Lays the site list on the left and the fields with two rows of buttons on the right, then wires
// the list's signals and each button to the dialog's flows.
void SiteManagerDialog::BuildWidgets()
{
    m_siteList = new QTreeWidget(this);
    m_siteList->setObjectName(QStringLiteral("siteList"));
    m_siteList->setColumnCount(2);
    m_siteList->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Site Name")});
    m_siteList->setRootIsDecorated(false);
    // Single selection, so OnSelectionChanged's first selected row is the one site being edited.
    m_siteList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 holds only the id, so it gets a narrow 40-pixel section.
    m_siteList->header()->resizeSection(0, 40);
    m_siteList->setMinimumWidth(220);

    SiteFieldsWidget::Form form;
    // The manager's form has the site name, the remote path and the check boxes below the
    // pipelining row, with sorted daemons and its own labels for user and daemon.
    form.remotePath = true;
    form.checks = true;
    form.userLabel = QStringLiteral("User Name");
    form.daemonLabel = QStringLiteral("Daemon");
    m_fields = new SiteFieldsWidget(form, this);

    QPushButton* apply = NamedWidgets::Button(QStringLiteral("Apply"), "applyButton", this);
    QPushButton* connectButton = NamedWidgets::Button(QStringLiteral("Connect"), "connectButton", this);
    QPushButton* remove = NamedWidgets::Button(QStringLiteral("Delete Site"), "deleteSiteButton", this);
    QPushButton* copy = NamedWidgets::Button(QStringLiteral("Copy"), "copyButton", this);
    QPushButton* newSite = NamedWidgets::Button(QStringLiteral("New Site"), "newSiteButton", this);
    // Enter in an edit field presses none of these.
    for (QPushButton* button : {apply, connectButton, remove, copy, newSite})
        button->setAutoDefault(false);
    // Three columns: Apply goes under New Site and Connect under Delete Site, leaving the middle
    // of row 1 empty.
    auto* buttons = new QGridLayout;
    buttons->addWidget(newSite, 0, 0);
    buttons->addWidget(copy, 0, 1);
    buttons->addWidget(remove, 0, 2);
    buttons->addWidget(apply, 1, 0);
    buttons->addWidget(connectButton, 1, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(m_fields);
    right->addStretch();
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // Equal stretch factors give the list and the fields the same share of the width.
    layout->addWidget(m_siteList, 1);
    layout->addLayout(right, 1);
    resize(620, 340);

    connect(m_siteList, &QTreeWidget::itemSelectionChanged, this, &SiteManagerDialog::OnSelectionChanged);
    // A double click connects as the Connect button does; the clicked item and column are not
    // passed on.
    connect(m_siteList, &QTreeWidget::itemDoubleClicked, this, &SiteManagerDialog::OnConnect);
    connect(apply, &QPushButton::clicked, this, &SiteManagerDialog::OnApply);
    connect(connectButton, &QPushButton::clicked, this, &SiteManagerDialog::OnConnect);
    connect(remove, &QPushButton::clicked, this, &SiteManagerDialog::OnDelete);
    connect(copy, &QPushButton::clicked, this, &SiteManagerDialog::OnCopy);
    connect(newSite, &QPushButton::clicked, this, &SiteManagerDialog::OnNewSite);
}
