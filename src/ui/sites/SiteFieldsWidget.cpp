/*
 * Builds one QFormLayout of a site's fields whose rows depend on Form, and moves a SiteEntry into
 * and out of them. Each text edit is registered in m_fields with a pointer to its SiteEntry member
 * and the ByteText::Shown record of what it displayed, so show() and read() walk the same list and
 * read() can give back the stored bytes of an unedited field. read() starts from the entry last
 * passed to show(), so show() has to run first; the windows here call show(SiteEntry{}) right
 * after building the widget.
 */
#include "ui/sites/SiteFieldsWidget.h"

#include "toolkit/NamedWidgets.h"
#include "ui/sites/DaemonCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

SiteFieldsWidget::SiteFieldsWidget(const Form& form, QWidget* parent)
    : QWidget(parent), m_form(new QFormLayout(this)), m_daemonCombo(new DaemonCombo(form.sortedDaemons, this))
{
    setObjectName(QStringLiteral("siteFields"));
    m_form->setContentsMargins(0, 0, 0, 0);
    // checksFirst puts the Anti-Idle/Passive row above the name or below pipelining; without
    // form.checks both boxes are never made and their pointers stay null.
    if (form.checks && form.checksFirst)
        AddChecks();
    if (form.name)
        AddEdit("siteNameEdit", QStringLiteral("Site Name"), &SiteEntry::name);
    AddEdit("ipEdit", QStringLiteral("IP Number"), &SiteEntry::ip);
    AddEdit("portEdit", QStringLiteral("Port"), &SiteEntry::port);
    AddEdit("userEdit", form.userLabel, &SiteEntry::user);
    // The password is shown as dots but goes through the same byte rule as the other text fields.
    AddEdit("passwordEdit", QStringLiteral("Password"), &SiteEntry::passw)->setEchoMode(QLineEdit::Password);
    if (form.remotePath)
        AddEdit("remotePathEdit", QStringLiteral("Remote Path"), &SiteEntry::defPath);
    m_daemonCombo->setObjectName(QStringLiteral("daemonCombo"));
    m_form->addRow(form.daemonLabel, m_daemonCombo);
    m_securityCombo = new QComboBox(this);
    m_securityCombo->setObjectName(QStringLiteral("securityCombo"));
    // The security items are the plain strings of sitekeep::SecurityChoices, matched by text in
    // show() and read().
    for (const std::string& choice : sitekeep::SecurityChoices())
        m_securityCombo->addItem(QString::fromStdString(choice));
    m_form->addRow(QStringLiteral("Security"), m_securityCombo);
    AddPipelining();
    if (form.checks && !form.checksFirst)
        AddChecks();
}

QLineEdit* SiteFieldsWidget::AddEdit(const char* objectName, const QString& label, std::string SiteEntry::*member)
{
    QLineEdit* edit = NamedWidgets::Edit(objectName, this);
    m_form->addRow(label, edit);
    // The Shown record starts empty and is filled by show().
    m_fields.push_back({edit, member, {}});
    return edit;
}

void SiteFieldsWidget::AddChecks()
{
    m_antiIdleCheckBox = new QCheckBox(QStringLiteral("Anti-Idle"), this);
    m_antiIdleCheckBox->setObjectName(QStringLiteral("antiIdleCheckBox"));
    m_passiveCheckBox = new QCheckBox(QStringLiteral("Passive Mode"), this);
    m_passiveCheckBox->setObjectName(QStringLiteral("passiveCheckBox"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_antiIdleCheckBox);
    checks->addWidget(m_passiveCheckBox);
    checks->addStretch();
    m_form->addRow(checks);
}

void SiteFieldsWidget::AddPipelining()
{
    m_pipelinedCheckBox = new QCheckBox(QStringLiteral("Pipelined queries"), this);
    m_pipelinedCheckBox->setObjectName(QStringLiteral("pipelinedCheckBox"));
    m_pipelinedCheckBox->setToolTip(
        QStringLiteral("Read-only queries (user details, info over a selection) go several at a time before "
                       "their replies are read: far faster on a distant site. Commands that change anything "
                       "always go one at a time."));
    m_pipelineWindowSpinBox = new QSpinBox(this);
    m_pipelineWindowSpinBox->setObjectName(QStringLiteral("pipelineWindowSpinBox"));
    // The lowest value is 2, because a window of 1 means the same as off.
    m_pipelineWindowSpinBox->setRange(2, SiteEntry::kMaxPipelineWindow);
    m_pipelineWindowSpinBox->setValue(SiteEntry::kDefaultPipelineWindow);
    auto* windowLabel = new QLabel(QStringLiteral("At a time"), this);
    windowLabel->setBuddy(m_pipelineWindowSpinBox);
    m_pipelineWindowSpinBox->setAccessibleName(QStringLiteral("Pipelined queries at a time"));
    // The spin box is usable only while "Pipelined queries" is checked.
    connect(m_pipelinedCheckBox, &QCheckBox::toggled, m_pipelineWindowSpinBox, &QWidget::setEnabled);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pipelinedCheckBox);
    row->addWidget(windowLabel);
    row->addWidget(m_pipelineWindowSpinBox);
    row->addStretch();
    m_form->addRow(row);
    // Checked after the connect so the toggle enables the spin box through it; show() sets both
    // again from each site.
    m_pipelinedCheckBox->setChecked(true);
}

void SiteFieldsWidget::show(const SiteEntry& site)
{
    m_shown = site;
    for (TextField& field : m_fields) {
        // Shown keeps the stored bytes beside the text it puts in the edit, so read() can give the
        // bytes back while the text is unchanged.
        field.shown = ByteText::Shown::Of(site.*field.member);
        field.edit->setText(field.shown.text);
        // An empty field of a site whose password the keyring keeps says so; left empty, it keeps it.
        if (field.member == &SiteEntry::passw)
            field.edit->setPlaceholderText(site.keyring.empty() ? QString()
                                                                : QStringLiteral("Kept in the desktop keyring"));
    }
    m_daemonCombo->SetDaemon(site.ftpd);
    // setCurrentText picks the item whose text matches the site's security name; a name not in the
    // list leaves the current item as it was.
    m_securityCombo->setCurrentText(QString::fromUtf8(sitekeep::SecurityName(site.security)));
    m_pipelinedCheckBox->setChecked(site.pipelined != 0);
    m_pipelineWindowSpinBox->setEnabled(site.pipelined != 0);
    // A window of 1 is the same as off; the box shows the smallest real window then.
    m_pipelineWindowSpinBox->setValue(std::max(site.pipelineWindow, int32_t{2}));
    // The anti-idle and passive boxes are made together, so this one check covers both.
    if (m_antiIdleCheckBox) {
        m_antiIdleCheckBox->setChecked(site.aidle != 0);
        m_passiveCheckBox->setChecked(site.passive != 0);
    }
}

SiteEntry SiteFieldsWidget::read() const
{
    // Starting from the shown entry keeps its id, keyring and every field this form has no widget
    // for.
    SiteEntry site = m_shown;
    for (const TextField& field : m_fields) {
        site.*field.member = field.shown.Read(field.edit->text());
    }
    // A password typed over one the keyring keeps replaces it (and goes into the keyring in its turn).
    if (site.passw != m_shown.passw)
        site.keyring.clear();
    site.ftpd = m_daemonCombo->Daemon(); // empty while none is chosen
    // A security text that SecurityFromName does not know falls back to Explicit TLS.
    site.security = sitekeep::SecurityFromName(m_securityCombo->currentText().toStdString())
                        .value_or(sitekeep::Security::ExplicitTls);
    site.pipelined = m_pipelinedCheckBox->isChecked() ? 1 : 0;
    // Unchanged while the box shows what was stored, so a stored window the box cannot show stays.
    if (m_pipelineWindowSpinBox->value() != std::max(m_shown.pipelineWindow, int32_t{2}))
        site.pipelineWindow = m_pipelineWindowSpinBox->value();
    if (m_antiIdleCheckBox) {
        // Without the check boxes, aidle and passive keep the shown entry's values.
        site.aidle = m_antiIdleCheckBox->isChecked() ? 1 : 0;
        site.passive = m_passiveCheckBox->isChecked() ? 1 : 0;
    }
    return site;
}
