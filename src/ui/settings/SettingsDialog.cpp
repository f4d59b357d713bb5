/*
 * Hosts the four settings pages in tabs over the shared settings record. The constructor fills
 * every page from the record and reads the start password separately. accept first checks the
 * Commands page, then has every page store into the record and saves it together with the start
 * password before closing.
 */
#include "ui/settings/SettingsDialog.h"

#include "store/AppSettings.h"
#include "store/SettingsForm.h"
#include "store/StartPassword.h"
#include "store/UserStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "ui/settings/ButtonsSettings.h"
#include "ui/settings/CommandSettings.h"
#include "ui/settings/GeneralSettings.h"
#include "ui/settings/MonitorSettings.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(AppSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_tabs(new QTabWidget(this)), m_general(new GeneralSettings),
      m_buttons(new ButtonsSettings), m_monitor(new MonitorSettings), m_commands(new CommandSettings)
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("Settings"));
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->addTab(m_general, QStringLiteral("General"));
    m_tabs->addTab(m_buttons, QStringLiteral("Buttons"));
    m_tabs->addTab(m_monitor, QStringLiteral("Monitor"));
    m_tabs->addTab(m_commands, QStringLiteral("Commands"));

    // OK only: there is no Cancel; Escape and the close box discard the edits.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    // OK is the default button, so Enter on any page reaches accept.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // The start password is read with the settings' registry and password key and passed to the
    // General page, the only page that shows it.
    m_general->Fill(settings, ReadStartPassword(settings.Registry(), settings.passwordkey));
    m_buttons->Fill(settings);
    m_monitor->Fill(settings);
    m_commands->Fill(settings);
}

void SettingsDialog::accept()
{
    // The check runs before any page stores, so a refused OK leaves the record as it was. The
    // Commands tab is then brought forward and the empty edit focused.
    if (QLineEdit* empty = m_commands->FirstEmpty()) {
        MessageBox::warning(this, QStringLiteral("Settings"),
                            QStringLiteral("Every SITE command of the Commands page needs a name."));
        m_tabs->setCurrentWidget(m_commands);
        empty->setFocus();
        return;
    }
    // From here on the record is changed in place, even if the save then fails.
    m_general->Store(m_settings);
    m_buttons->Store(m_settings);
    m_monitor->Store(m_settings);
    m_commands->Store(m_settings);
    if (!sitekeep::settings::SaveWithStartPassword(m_settings, m_general->StartPassword())) {
        // The changes hold for this run all the same.
        MessageBox::warning(this, QStringLiteral("Settings"),
                            QStringLiteral("The settings could not be saved in\n%1\nThe changes apply until the "
                                           "program ends.")
                                .arg(ByteText::Decode(m_settings.programDirectory)));
    }
    // The dialog closes whether or not the save succeeded.
    QDialog::accept();
}
