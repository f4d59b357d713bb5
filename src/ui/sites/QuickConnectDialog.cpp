/*
 * Lets the operator connect to a typed address, fill the fields from the quick-connect history, or
 * save the typed fields as a named site. The history combo lists the store's quick entries newest
 * first and OnHistoryChosen maps a row back to a store index; the entry picked there stays in
 * m_chosen so OnConnect can ask QuickConnectAddsHistory whether the typed entry belongs in the
 * history. The store is reloaded before the history is filled, so the constructor's order matters.
 */
#include "ui/sites/QuickConnectDialog.h"

#include "store/SiteRules.h"
#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/NamedWidgets.h"
#include "ui/sites/SiteFieldsWidget.h"
#include "ui/sites/SiteNameDialog.h"
#include "ui/sites/SiteSaveFailure.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

QuickConnectDialog::QuickConnectDialog(SiteStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("quickConnectDialog"));
    setWindowTitle(QStringLiteral("Quick Connect"));
    BuildWidgets();
    m_store.Reload(); // the history may have grown in another process since the store was read
    FillHistory();
}

void QuickConnectDialog::BuildWidgets()
{
    m_historyCombo = new QComboBox(this);
    m_historyCombo->setObjectName(QStringLiteral("historyCombo"));
    // No name edit, since ReadFields names the entry by its address; the check boxes come above
    // the address, and the daemons are in quick connect's order.
    SiteFieldsWidget::Form form;
    form.name = false;
    form.checks = true;
    form.checksFirst = true;
    form.sortedDaemons = false;
    m_fields = new SiteFieldsWidget(form, this);
    // The history row goes in at row 0 of the fields' form layout, above the check box row that
    // checksFirst put first.
    m_fields->FormLayout()->insertRow(0, QStringLiteral("History"), m_historyCombo);
    m_fields->show(SiteEntry{});

    QPushButton* connectButton = NamedWidgets::Button(QStringLiteral("Connect"), "connectButton", this);
    QPushButton* cancel = NamedWidgets::Button(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* save = NamedWidgets::Button(QStringLiteral("Save"), "saveButton", this);
    connectButton->setDefault(true);
    // With autoDefault off, neither Cancel nor Save becomes the Enter button when it takes focus,
    // so Enter always means Connect.
    cancel->setAutoDefault(false);
    save->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_historyCombo, &QComboBox::activated, this, &QuickConnectDialog::OnHistoryChosen);
    connect(connectButton, &QPushButton::clicked, this, &QuickConnectDialog::OnConnect);
    connect(cancel, &QPushButton::clicked, this, &QuickConnectDialog::reject);
    connect(save, &QPushButton::clicked, this, &QuickConnectDialog::OnSave);
}

// Newest first: row k shows quick entry count-1-k.
void QuickConnectDialog::FillHistory()
{
    const QSignalBlocker blocker(m_historyCombo);
    m_historyCombo->clear();
    // Example: with 3 quick entries, row 0 shows entry 2 (the newest) and row 2 shows entry 0.
    const int count = m_store.GetQuickSiteCount();
    for (int k = 0; k < count; ++k)
        m_historyCombo->addItem(ByteText::Decode(m_store.GetQuickSiteByIndex(count - 1 - k).name));
    // No history row is chosen at first, so the form stays blank until the operator picks one.
    m_historyCombo->setCurrentIndex(-1);
}

void QuickConnectDialog::OnHistoryChosen(int row)
{
    const int count = m_store.GetQuickSiteCount();
    // A row outside the store's current count, such as -1, changes nothing.
    if (row < 0 || row >= count)
        return;
    // Example: count 5, row 0 reads store index 4, the newest entry.
    m_chosen = m_store.GetQuickSiteByIndex(count - 1 - row);
    m_fields->show(*m_chosen);
}

SiteEntry QuickConnectDialog::ReadFields() const
{
    SiteEntry site = m_fields->read();
    // A typed entry is no stored site, and it is named by its address: an IP typed as x gives the
    // name x.
    site.id = -1;
    site.name = site.ip;
    return site;
}

void QuickConnectDialog::OnConnect()
{
    const SiteEntry typed = ReadFields();
    if (typed.ip.empty()) {
        MessageBox::plain(this, QStringLiteral("No IP Specified"), QStringLiteral("No IP Specified"));
        return;
    }
    if (typed.ftpd.empty()) {
        MessageBox::plain(this, QStringLiteral("No ftpd selected"), QStringLiteral("Select FTPd"));
        return;
    }
    // m_chosen is passed as a pointer, or null when no history row was picked, and the rule
    // decides whether the typed entry is added to the history.
    if (QuickConnectAddsHistory(m_chosen ? &*m_chosen : nullptr, typed))
        m_store.AddQuickSite(typed);
    m_connectEntry = typed; // a typed entry is not a stored site: its id stays -1
    accept();
}

void QuickConnectDialog::OnSave()
{
    SiteEntry typed = ReadFields();
    // The prompt suggests the typed IP as the name; Cancel there ends the save with nothing
    // stored.
    SiteNameDialog prompt(ByteText::Decode(typed.ip), this);
    if (prompt.exec() != QDialog::Accepted)
        return;
    // The daemon check runs only after a name was given, so a missing daemon is reported after the
    // prompt.
    if (typed.ftpd.empty()) {
        MessageBox::plain(this, QStringLiteral("No ftpd selected"), QStringLiteral("Select FTPd"));
        return;
    }
    // toStdString gives the UTF-8 bytes of the typed name.
    typed.name = prompt.Name().toStdString();
    // Saving does not close the window, so the operator can still connect afterwards.
    if (!m_store.AddSite(typed))
        SaySiteNotSaved(this);
}
