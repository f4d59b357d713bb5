/*
 * Tests the site manager, new-site, quick-connect and site-name dialogs over a SiteStore in a new
 * temporary directory. MessageBox is in test mode, so each question takes a queued button and is
 * recorded with its caption, text, buttons and icon. Tests select rows in "siteList", fill fields
 * by object name and click buttons. They then read back the dialog's ConnectEntry and AntiIdle, or
 * a second SiteStore opened on the same path, which shows what reached the file. A SiteNameDialog
 * that a click opens modally is answered by a ModalScript handler registered before that click,
 * and extra stores on the same path stand for other processes.
 */
#include "gui/support/ModalScript.h"
#include "gui/support/Widgets.h"
#include "store/SiteStore.h"
#include "support/SampleSites.h"
#include "toolkit/MessageBox.h"
#include "ui/sites/DaemonCombo.h"
#include "ui/sites/NewSiteDialog.h"
#include "ui/sites/QuickConnectDialog.h"
#include "ui/sites/SiteManagerDialog.h"
#include "ui/sites/SiteNameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>

namespace {

// DemoSite named "Home" on port 2121, with anti-idle on and remote path "/site". The tests add it
// to an empty store first and then look it up as id 0.
SiteEntry HomeSite()
{
    SiteEntry s = sitekeep::test::DemoSite("Home", 2121);
    s.aidle = 1;
    s.defPath = "/site";
    return s;
}

void Click(QWidget* parent, const char* name)
{
    // Only QPushButton children are looked up here, unlike the settings test, which takes any
    // QAbstractButton.
    Child<QPushButton>(parent, name)->click();
}

void SetText(QWidget* parent, const char* name, const QString& text)
{
    Child<QLineEdit>(parent, name)->setText(text);
}

void SelectRow(QWidget* dialog, int row)
{
    // Making a row current is what loads that site into the form; before any row is selected, the
    // fields are empty.
    auto* list = Child<QTreeWidget>(dialog, "siteList");
    list->setCurrentItem(list->topLevelItem(row));
}

} // namespace

class TestSiteDialogs : public QObject
{
    Q_OBJECT
private slots:
    // A new directory for each test, so every test starts with an empty store.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        m_path = m_dir->path().toStdString() + "/";
        MessageBox::setTestMode(true);
    }
    void cleanup() { MessageBox::setTestMode(false); }

    // The password field masks its text. The daemon list starts with "G6" whatever daemon the
    // shown site uses.
    void selectingARowShowsTheSiteWithAMaskedPassword()
    {
        SiteStore store(m_path);
        store.AddSite(HomeSite());
        SiteManagerDialog dialog(store);
        QCOMPARE(Child<QLineEdit>(&dialog, "siteNameEdit")->text(), QString());
        SelectRow(&dialog, 0);
        QCOMPARE(Child<QLineEdit>(&dialog, "siteNameEdit")->text(), QStringLiteral("Home"));
        QCOMPARE(Child<QLineEdit>(&dialog, "remotePathEdit")->text(), QStringLiteral("/site"));
        QCOMPARE(Child<DaemonCombo>(&dialog, "daemonCombo")->currentText(), QStringLiteral("glFTPD"));
        QVERIFY(Child<QCheckBox>(&dialog, "antiIdleCheckBox")->isChecked());
        QCOMPARE(Child<QLineEdit>(&dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(Child<DaemonCombo>(&dialog, "daemonCombo")->itemText(0), QStringLiteral("G6"));
    }

    // One row per answer to the "Save changes" question when connecting with an edited form. Yes
    // stores port 21 and connects, No connects with the edit but leaves 2121 in the file, and
    // Cancel neither connects nor stores.
    void connectWithEditedFieldsAsksToSaveChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("storedPort");
        QTest::newRow("yes saves and connects") << int(QMessageBox::Yes) << true << QStringLiteral("21");
        QTest::newRow("no connects unsaved") << int(QMessageBox::No) << true << QStringLiteral("2121");
        QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << false << QStringLiteral("2121");
    }
    void connectWithEditedFieldsAsksToSaveChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, storedPort);
        SiteStore store(m_path);
        store.AddSite(HomeSite());
        SiteManagerDialog dialog(store);
        SelectRow(&dialog, 0);
        SetText(&dialog, "portEdit", QStringLiteral("21"));
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        Click(&dialog, "connectButton");

        const MessageBox::Shown asked = MessageBox::lastShown();
        QCOMPARE(asked.caption, QStringLiteral("Save changes"));
        QCOMPARE(asked.text, QStringLiteral("Save changes to \"Home\"and connect?"));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        if (accepted) {
            // The connection uses the edited port even when the edit was not saved, and keeps the
            // stored site's id 0.
            QCOMPARE(dialog.ConnectEntry().port, std::string("21"));
            QCOMPARE(dialog.ConnectEntry().id, 0);
            QVERIFY(dialog.AntiIdle());
        }
        // A store opened afresh reads the file, so this shows what was really written, not what
        // the dialog holds.
        QCOMPARE(QString::fromStdString(SiteStore(m_path).GetSiteById(0).port), storedPort);
    }

    void closingWithEditedFieldsAsksSave()
    {
        SiteStore store(m_path);
        store.AddSite(HomeSite());
        SiteManagerDialog dialog(store);
        dialog.show();
        SelectRow(&dialog, 0);
        SetText(&dialog, "userEdit", QStringLiteral("bob"));
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        // reject is the close path, Escape included. With unsaved edits it asks "Save?": Cancel
        // keeps the window open, and Yes stores the edit and closes.
        dialog.reject();
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Save?"));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Save changes to \"Home\"?"));
        QVERIFY(dialog.isVisible()); // Cancel keeps the window open

        MessageBox::setNextAnswer(QMessageBox::Yes);
        dialog.reject();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(SiteStore(m_path).GetSiteById(0).user, std::string("bob"));
    }

    void applyStoresAndDoesNotAskAgain()
    {
        SiteStore store(m_path);
        store.AddSite(HomeSite());
        SiteManagerDialog dialog(store);
        dialog.show();
        SelectRow(&dialog, 0);
        SetText(&dialog, "siteNameEdit", QStringLiteral("Renamed"));
        // Apply writes the form to the store, updates the name in column 1 of the list and leaves
        // the form unedited, so the close that follows asks nothing.
        Click(&dialog, "applyButton");
        QCOMPARE(Child<QTreeWidget>(&dialog, "siteList")->topLevelItem(0)->text(1), QStringLiteral("Renamed"));
        dialog.reject();
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(SiteStore(m_path).GetSiteById(0).name, std::string("Renamed"));
    }

    void connectWithoutDaemonOrWithoutRowAndPassword()
    {
        SiteStore store(m_path);
        SiteManagerDialog dialog(store);
        SetText(&dialog, "ipEdit", QStringLiteral("127.0.0.1"));
        // With no row selected and no daemon chosen, Connect stops at once with "No FTPd
        // selected".
        Click(&dialog, "connectButton");
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No FTPd selected"));
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Select FTPd"));

        // No row and an empty password: nothing happens, nothing is asked.
        MessageBox::clearShown();
        Child<DaemonCombo>(&dialog, "daemonCombo")->SetDaemon("glFTPD");
        SetText(&dialog, "portEdit", QStringLiteral("21"));
        SetText(&dialog, "userEdit", QStringLiteral("demo"));
        // The daemon is now set but the password is still empty, and with no row selected Connect
        // neither asks nor accepts.
        Click(&dialog, "connectButton");
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    // With no row and a complete form, Connect asks "Save and connect?" and, on Yes, opens the
    // name prompt with the IP filled in and selected as the suggested name. The site is stored
    // under the name typed there, and the connection uses the stored entry with the id the store
    // gave it.
    void saveAndConnectStoresUnderTheGivenName()
    {
        SiteStore store(m_path);
        SiteManagerDialog dialog(store);
        SetText(&dialog, "ipEdit", QStringLiteral("127.0.0.1"));
        SetText(&dialog, "portEdit", QStringLiteral("21"));
        SetText(&dialog, "userEdit", QStringLiteral("demo"));
        SetText(&dialog, "passwordEdit", QStringLiteral("demo"));
        Child<DaemonCombo>(&dialog, "daemonCombo")->SetDaemon("glFTPD");
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ModalScript script;
        script.Add("SiteNameDialog", [](QWidget* prompt) {
            QCOMPARE(Child<QLineEdit>(prompt, "nameEdit")->selectedText(), QStringLiteral("127.0.0.1"));
            SetText(prompt, "nameEdit", QStringLiteral("Local"));
            Click(prompt, "okButton");
        });
        Click(&dialog, "connectButton");
        QCOMPARE(script.Answered(), 1);
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Save and connect?"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(SiteStore(m_path).GetSiteCount(), 1);
        QCOMPARE(SiteStore(m_path).GetSiteByIndex(0).name, std::string("Local"));
        // Connected as the stored site, with the id the store gave it (the first after HomeSite's 0).
        QCOMPARE(dialog.ConnectEntry().id, SiteStore(m_path).GetSiteByIndex(0).id);
        QCOMPARE(dialog.ConnectEntry().name, std::string("Local"));
    }

    // Gathers every input under "siteFields" by its widget type, then changes each one in turn in
    // a new dialog. One changed field must make closing ask "Save?" exactly once and Connect ask
    // "Save changes". The two contains checks make sure that the search reached the newer fields.
    void everyFieldOfTheFormCountsAsAChange()
    {
        SiteStore store(m_path);
        store.AddSite(HomeSite());
        // Every input of the site form, found by its kind, so that a field added later is covered too.
        SiteManagerDialog probe(store);
        auto* form = Child<QWidget>(&probe, "siteFields");
        QStringList inputs;
        for (QLineEdit* edit : form->findChildren<QLineEdit*>())
            if (!qobject_cast<QSpinBox*>(edit->parentWidget())) // a spin box's own edit: the box below
                inputs << edit->objectName();
        for (QSpinBox* spin : form->findChildren<QSpinBox*>())
            inputs << spin->objectName();
        for (QComboBox* combo : form->findChildren<QComboBox*>())
            inputs << combo->objectName();
        for (QCheckBox* check : form->findChildren<QCheckBox*>())
            inputs << check->objectName();
        QVERIFY(inputs.contains(QStringLiteral("securityCombo")));
        QVERIFY(inputs.contains(QStringLiteral("pipelineWindowSpinBox")));
        for (const QString& input : inputs) {
            SiteManagerDialog dialog(store);
            dialog.show();
            SelectRow(&dialog, 0);
            // Looked up by object name in the new dialog, so each input's name has to be unique in
            // it.
            QWidget* widget = dialog.findChild<QWidget*>(input);
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setText(edit->text() + QStringLiteral("x"));
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            else if (auto* check = qobject_cast<QCheckBox*>(widget))
                check->toggle();
            else if (auto* spin = qobject_cast<QSpinBox*>(widget))
                spin->setValue(spin->value() + 1);
            MessageBox::clearShown();
            MessageBox::setNextAnswer(QMessageBox::Cancel);
            // Cancel keeps the dialog open with the edit, so the Connect check below runs on the
            // same changed form.
            dialog.reject();
            QVERIFY2(MessageBox::shown().size() == 1, qPrintable(input));
            QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Save?"));
            MessageBox::setNextAnswer(QMessageBox::Cancel);
            Click(&dialog, "connectButton");
            QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Save changes"));
        }
    }

    // Copy duplicates the site as stored: the copy has port 2121 although the form shows 9999
    // unapplied, and the form keeps that edit. Delete with Yes removes the selected site, which
    // leaves only the copy, and empties the form, with no daemon chosen (index -1).
    void copyTakesTheStoredValuesAndDeleteAsks()
    {
        SiteStore store(m_path);
        store.AddSite(HomeSite());
        SiteManagerDialog dialog(store);
        dialog.show();
        SelectRow(&dialog, 0);
        SetText(&dialog, "portEdit", QStringLiteral("9999")); // edited, not applied
        ModalScript script;
        script.Add("SiteNameDialog", [](QWidget* prompt) {
            SetText(prompt, "nameEdit", QStringLiteral("Copy of Home"));
            Click(prompt, "okButton");
        });
        Click(&dialog, "copyButton");
        QCOMPARE(script.Answered(), 1);
        QCOMPARE(store.GetSiteCount(), 2);
        QCOMPARE(store.GetSiteByIndex(1).port, std::string("2121"));
        QCOMPARE(Child<QLineEdit>(&dialog, "portEdit")->text(), QStringLiteral("9999"));

        MessageBox::setNextAnswer(QMessageBox::Yes);
        Click(&dialog, "deleteSiteButton");
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Delete Site"));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Delete this site?\n\nOperation can't be undone!"));
        QCOMPARE(MessageBox::lastShown().icon, MessageBox::Icon::Warning);
        QCOMPARE(store.GetSiteCount(), 1);
        QCOMPARE(store.GetSiteByIndex(0).name, std::string("Copy of Home"));
        QCOMPARE(Child<QLineEdit>(&dialog, "portEdit")->text(), QString());
        QCOMPARE(Child<DaemonCombo>(&dialog, "daemonCombo")->currentIndex(), -1);
    }

    // A single space is refused with an error: the field is cleared and the prompt stays open. Two
    // spaces are accepted.
    void siteNamePromptRefusesOneSpace()
    {
        SiteNameDialog prompt(QStringLiteral(" "));
        prompt.show();
        Click(&prompt, "okButton");
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Invalid sitename specified"));
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Error"));
        QVERIFY(prompt.isVisible());
        QCOMPARE(Child<QLineEdit>(&prompt, "nameEdit")->text(), QString());
        SetText(&prompt, "nameEdit", QStringLiteral("  "));
        Click(&prompt, "okButton");
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
    }

    // Add without a daemon is refused with a Stop icon and stores nothing. With IOFTPD it stores
    // the site with anti-idle off.
    void newSiteNeedsADaemon()
    {
        SiteStore store(m_path);
        NewSiteDialog dialog(store);
        dialog.show();
        SetText(&dialog, "siteNameEdit", QStringLiteral("New"));
        Click(&dialog, "addButton");
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("No FTPD specified"));
        QCOMPARE(MessageBox::lastShown().icon, MessageBox::Icon::Stop);
        QCOMPARE(store.GetSiteCount(), 0);
        Child<DaemonCombo>(&dialog, "daemonCombo")->SetDaemon("IOFTPD");
        Click(&dialog, "addButton");
        QCOMPARE(store.GetSiteCount(), 1);
        QCOMPARE(store.GetSiteByIndex(0).ftpd, std::string("IOFTPD"));
        QCOMPARE(store.GetSiteByIndex(0).aidle, 0);
    }

    // The site added last comes first in the history. Choosing an entry fills the form from it,
    // and passive alone does not count as a change, so connecting adds no history line and keeps
    // the count at 2. The id -1 of a quick connection means it is no stored site.
    void quickConnectHistoryNewestFirstAndNoDuplicates()
    {
        SiteStore store(m_path);
        SiteEntry older = HomeSite();
        older.name = older.ip = "10.0.0.1";
        SiteEntry newer = HomeSite();
        newer.name = newer.ip = "127.0.0.2";
        store.AddQuickSite(older);
        store.AddQuickSite(newer);

        QuickConnectDialog dialog(store);
        auto* history = Child<QComboBox>(&dialog, "historyCombo");
        QCOMPARE(history->itemText(0), QStringLiteral("127.0.0.2"));
        history->setCurrentIndex(0);
        emit history->activated(0);
        QCOMPARE(Child<QLineEdit>(&dialog, "ipEdit")->text(), QStringLiteral("127.0.0.2"));
        Child<QCheckBox>(&dialog, "passiveCheckBox")->setChecked(true); // passive alone is no change
        Click(&dialog, "connectButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store.GetQuickSiteCount(), 2);
        QCOMPARE(dialog.ConnectEntry().id, -1);
        QVERIFY(dialog.AntiIdle());

        QuickConnectDialog second(store);
        SetText(&second, "ipEdit", QString());
        // The checks run in order: an empty IP is refused before the daemon is looked at, and
        // neither refusal adds a history line.
        Click(&second, "connectButton");
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No IP Specified"));
        SetText(&second, "ipEdit", QStringLiteral("127.0.0.3"));
        Click(&second, "connectButton");
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No ftpd selected"));
        QCOMPARE(store.GetQuickSiteCount(), 2);
    }

    // The dialogs read the file when they open, so entries written by other stores after `store`
    // was built are shown: 2 sites and 1 quick entry. Ids run Home 0, "From the CLI" 1, "Later" 2.
    // Apply after an outside add keeps "Later"; after an outside delete of id 1, an edit to that
    // row is refused with a message instead of bringing the site back.
    void sitesChangedElsewhereShowAndSurvive()
    {
        SiteStore store(m_path); // the desktop program's store, read at its start
        store.AddSite(HomeSite());
        SiteStore(m_path).AddSite(sitekeep::test::DemoSite("From the CLI", 2122)); // another process
        SiteStore(m_path).AddQuickSite(sitekeep::test::DemoSite("127.0.0.9", 2123));
        SiteManagerDialog dialog(store);
        auto* list = Child<QTreeWidget>(&dialog, "siteList");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("From the CLI"));
        QuickConnectDialog quick(store);
        QCOMPARE(Child<QComboBox>(&quick, "historyCombo")->count(), 1);

        // While the window is open another process adds a site and removes one: an edit here keeps
        // the first, does not bring back the second, and says so when it was the one removed.
        SiteStore(m_path).AddSite(sitekeep::test::DemoSite("Later", 2124));
        SelectRow(&dialog, 0);
        SetText(&dialog, "portEdit", QStringLiteral("21"));
        Click(&dialog, "applyButton");
        QCOMPARE(list->topLevelItemCount(), 3);
        SiteStore(m_path).DeleteSite(1);
        SelectRow(&dialog, 1);
        SetText(&dialog, "portEdit", QStringLiteral("22"));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        Click(&dialog, "applyButton");
        QVERIFY(MessageBox::lastShown().text.startsWith(QStringLiteral("The site was not saved")));
        SiteStore reread(m_path);
        QCOMPARE(reread.GetSiteCount(), 2);
        QCOMPARE(reread.GetSiteById(0).port, std::string("21"));
        QCOMPARE(reread.GetSiteById(2).name, std::string("Later"));
    }

    // Bytes that are not UTF-8 are shown as Latin-1. An unedited site connects with its original
    // bytes and asks nothing. An edited name goes back as Latin-1: "Café ü" is stored as E9 and
    // FC, while the untouched password keeps E4 and FF. The quick-connect entry matches the one
    // stored, so no history line is added.
    void storedBytesSurviveTheFields()
    {
        // A name and password stored in another 8-bit encoding (not UTF-8): shown as Latin-1, and given
        // back byte for byte while not edited.
        SiteStore store(m_path);
        SiteEntry stored = HomeSite();
        stored.name = "Caf\xe9";
        stored.passw = "p\xe4ss\xff";
        store.AddSite(stored);
        store.AddQuickSite(stored);

        SiteManagerDialog manager(store);
        SelectRow(&manager, 0);
        QCOMPARE(Child<QLineEdit>(&manager, "siteNameEdit")->text(), QStringLiteral("Caf\u00e9"));
        MessageBox::clearShown();
        Click(&manager, "connectButton");
        QCOMPARE(manager.result(), int(QDialog::Accepted));
        QVERIFY(MessageBox::shown().isEmpty()); // nothing was edited: no "Save changes"
        QCOMPARE(manager.ConnectEntry().passw, stored.passw);
        QCOMPARE(manager.ConnectEntry().name, stored.name);

        // An edited field goes back the way it was shown.
        SiteManagerDialog editing(store);
        SelectRow(&editing, 0);
        SetText(&editing, "siteNameEdit", QStringLiteral("Caf\u00e9 \u00fc"));
        Click(&editing, "applyButton");
        QCOMPARE(store.GetSiteByIndex(0).name, std::string("Caf\xe9 \xfc"));
        QCOMPARE(store.GetSiteByIndex(0).passw, stored.passw);

        QuickConnectDialog quick(store);
        emit Child<QComboBox>(&quick, "historyCombo")->activated(0);
        Click(&quick, "connectButton");
        QCOMPARE(quick.result(), int(QDialog::Accepted));
        QCOMPARE(quick.ConnectEntry().passw, stored.passw);
        QCOMPARE(store.GetQuickSiteCount(), 1); // the same entry: no new history line
    }

    void pipelinedQueriesAreShownAndStored()
    {
        SiteStore store(m_path);
        // HomeSite has pipelining on with a window of 8, so the box is checked and the spin box
        // enabled.
        store.AddSite(HomeSite()); // on, window 8, as every site stored before the setting
        SiteManagerDialog manager(store);
        SelectRow(&manager, 0);
        auto* pipelined = Child<QCheckBox>(&manager, "pipelinedCheckBox");
        auto* window = Child<QSpinBox>(&manager, "pipelineWindowSpinBox");
        QVERIFY(pipelined->isChecked());
        QCOMPARE(window->value(), 8);
        QVERIFY(window->isEnabled());
        const QList<QLabel*> labels = manager.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == window; }));
        window->setValue(32);
        Click(&manager, "applyButton");
        QCOMPARE(store.GetSiteByIndex(0).QueryWindow(), 32);
        // Unchecking disables the spin box and makes the query window 1. The stored window stays
        // 32, and it shows again when the site is opened anew.
        pipelined->setChecked(false);
        QVERIFY(!window->isEnabled());
        Click(&manager, "applyButton");
        QCOMPARE(store.GetSiteByIndex(0).QueryWindow(), 1);
        SiteManagerDialog again(store);
        SelectRow(&again, 0);
        QVERIFY(!Child<QCheckBox>(&again, "pipelinedCheckBox")->isChecked());
        QCOMPARE(Child<QSpinBox>(&again, "pipelineWindowSpinBox")->value(), 32);
    }

    // Security is shown and stored as the combo's text: "None" for HomeSite, and "Explicit TLS"
    // stored as ExplicitTls and shown again on reopening. The quick connection takes the chosen
    // security into its ConnectEntry.
    void securityIsShownStoredAndConnectedWith()
    {
        SiteStore store(m_path);
        store.AddSite(HomeSite()); // stored with None
        SiteManagerDialog manager(store);
        SelectRow(&manager, 0);
        auto* security = Child<QComboBox>(&manager, "securityCombo");
        QCOMPARE(security->currentText(), QStringLiteral("None"));
        security->setCurrentText(QStringLiteral("Explicit TLS"));
        Click(&manager, "applyButton");
        QCOMPARE(store.GetSiteByIndex(0).security, sitekeep::Security::ExplicitTls);
        SiteManagerDialog again(store);
        SelectRow(&again, 0);
        QCOMPARE(Child<QComboBox>(&again, "securityCombo")->currentText(), QStringLiteral("Explicit TLS"));

        QuickConnectDialog quick(store);
        SetText(&quick, "ipEdit", QStringLiteral("127.0.0.1"));
        SetText(&quick, "portEdit", QStringLiteral("21"));
        SetText(&quick, "userEdit", QStringLiteral("demo"));
        SetText(&quick, "passwordEdit", QStringLiteral("demo"));
        Child<QComboBox>(&quick, "daemonCombo")->setCurrentIndex(1);
        auto* quickSecurity = Child<QComboBox>(&quick, "securityCombo");
        // Reached by its label, as a screen reader and Alt+letter find it.
        const QList<QLabel*> labels = quick.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->buddy() == quickSecurity && l->text() == QStringLiteral("Security");
        }));
        quickSecurity->setCurrentText(QStringLiteral("Explicit TLS"));
        Click(&quick, "connectButton");
        QCOMPARE(quick.result(), int(QDialog::Accepted));
        QCOMPARE(quick.ConnectEntry().security, sitekeep::Security::ExplicitTls);
    }

private:
    // Rebuilt by init for each test; m_path ends in "/" like the settings test's directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_path;
};

QTEST_MAIN(TestSiteDialogs)
#include "tst_SiteDialogs.moc"
