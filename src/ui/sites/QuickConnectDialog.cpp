#include "ui/sites/QuickConnectDialog.h"

#include "store/SiteRules.h"
#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/NamedWidgets.h"
#include "ui/sites/DaemonCombo.h"
#include "ui/sites/SiteNameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

QuickConnectDialog::QuickConnectDialog(SiteStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("quickConnectDialog"));
    setWindowTitle(QStringLiteral("Quick Connect"));
    BuildWidgets();
    FillHistory();
}

void QuickConnectDialog::BuildWidgets()
{
    m_historyCombo = new QComboBox(this);
    m_historyCombo->setObjectName(QStringLiteral("historyCombo"));
    m_antiIdleCheckBox = new QCheckBox(QStringLiteral("Anti-Idle"), this);
    m_antiIdleCheckBox->setObjectName(QStringLiteral("antiIdleCheckBox"));
    m_passiveCheckBox = new QCheckBox(QStringLiteral("Passive Mode"), this);
    m_passiveCheckBox->setObjectName(QStringLiteral("passiveCheckBox"));
    m_ipEdit = NamedWidgets::Edit("ipEdit", this);
    m_portEdit = NamedWidgets::Edit("portEdit", this);
    m_userEdit = NamedWidgets::Edit("userEdit", this);
    m_passwordEdit = NamedWidgets::Edit("passwordEdit", this);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_daemonCombo = new DaemonCombo(false, this);
    m_daemonCombo->setObjectName(QStringLiteral("daemonCombo"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("History"), m_historyCombo);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_antiIdleCheckBox);
    checks->addWidget(m_passiveCheckBox);
    checks->addStretch();
    form->addRow(checks);
    form->addRow(QStringLiteral("IP Number"), m_ipEdit);
    form->addRow(QStringLiteral("Port"), m_portEdit);
    form->addRow(QStringLiteral("User"), m_userEdit);
    form->addRow(QStringLiteral("Password"), m_passwordEdit);
    form->addRow(QStringLiteral("Daemon Type"), m_daemonCombo);

    QPushButton* connectButton = NamedWidgets::Button(QStringLiteral("Connect"), "connectButton", this);
    QPushButton* cancel = NamedWidgets::Button(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* save = NamedWidgets::Button(QStringLiteral("Save"), "saveButton", this);
    connectButton->setDefault(true);
    cancel->setAutoDefault(false);
    save->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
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
    const int count = m_store.GetQuickSiteCount();
    for (int k = 0; k < count; ++k)
        m_historyCombo->addItem(ByteText::Decode(m_store.GetQuickSiteByIndex(count - 1 - k).name));
    m_historyCombo->setCurrentIndex(-1);
}

void QuickConnectDialog::OnHistoryChosen(int row)
{
    const int count = m_store.GetQuickSiteCount();
    if (row < 0 || row >= count)
        return;
    m_chosen = m_store.GetQuickSiteByIndex(count - 1 - row);
    m_ipEdit->setText(ByteText::Decode(m_chosen->ip));
    m_portEdit->setText(ByteText::Decode(m_chosen->port));
    m_userEdit->setText(ByteText::Decode(m_chosen->user));
    m_passwordEdit->setText(ByteText::Decode(m_chosen->passw));
    m_antiIdleCheckBox->setChecked(m_chosen->aidle != 0);
    m_passiveCheckBox->setChecked(m_chosen->passive != 0);
    m_daemonCombo->SetDaemon(m_chosen->ftpd);
}

SiteEntry QuickConnectDialog::ReadFields() const
{
    SiteEntry site;
    site.ip = m_ipEdit->text().toStdString();
    site.name = site.ip;
    site.port = m_portEdit->text().toStdString();
    site.user = m_userEdit->text().toStdString();
    site.passw = m_passwordEdit->text().toStdString();
    site.ftpd = m_daemonCombo->Daemon();
    site.aidle = m_antiIdleCheckBox->isChecked() ? 1 : 0;
    site.passive = m_passiveCheckBox->isChecked() ? 1 : 0;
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
    if (QuickConnectAddsHistory(m_chosen ? &*m_chosen : nullptr, typed))
        m_store.AddQuickSite(typed);
    m_connectEntry = typed; // a typed entry is not a stored site: its id stays -1
    accept();
}

void QuickConnectDialog::OnSave()
{
    SiteEntry typed = ReadFields();
    SiteNameDialog prompt(ByteText::Decode(typed.ip), this);
    if (prompt.exec() != QDialog::Accepted)
        return;
    if (typed.ftpd.empty()) {
        MessageBox::plain(this, QStringLiteral("No ftpd selected"), QStringLiteral("Select FTPd"));
        return;
    }
    typed.name = prompt.Name().toStdString();
    m_store.AddSite(typed);
}
