/*
 * Runs the desktop program with site passwords kept in a Secret Service keyring reached over the
 * session D-Bus, against a simulator that is started once and records commands. The settings
 * dialog is driven by a ModalScript, and switching the keyring option moves stored passwords
 * between the site file and the keyring. The tests then check that sites with blank stored
 * passwords still log on, that quick-connect history entries follow the same path, and that a
 * missing entry or a locked keyring stops the logon before any command reaches the server. The
 * locking test must run last because it leaves the keyring locked.
 */
#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "gui/support/TempConfig.h"
#include "gui/support/Widgets.h"
#include "secrets/KeyringPlace.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "support/SampleSites.h"
#include "toolkit/MessageBox.h"
#include "ui/ConnectionManager.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/sites/DaemonCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The desktop program with its site passwords in a real Secret Service (tests/support/keyring-session
// runs this test in a D-Bus session of its own with gnome-keyring in it).
namespace {

using sitekeep::secrets::KeyringPlace;

// Opens the settings dialog from the menu and lets the script tick or untick the keyring box and
// press OK. The count check fails the test if the dialog never appeared, and QCOMPARE in this
// helper returns only from the helper, so callers carry on afterwards.
void SetKeyringSetting(MainWindow& window, bool on)
{
    ModalScript script;
    script.Add("SettingsDialog", [on](QWidget* dialog) {
        Child<QCheckBox>(dialog, "keyringCheckBox")->setChecked(on);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    window.Menus()->Actions().settings->trigger();
    QCOMPARE(script.Answered(), 1);
}

bool LockKeyring()
{
    // Calls the Secret Service Lock method for the default collection alias and blocks for up to
    // ten seconds; any error reply or timeout yields false.
    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    lock << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"))});
    return QDBusConnection::sessionBus().call(lock, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

class TestKeyringSites : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        // The simulator is a member that lives across tests, so it is started only on the first
        // init and keeps recording from then on.
        if (!m_sim.IsRunning()) {
            m_sim.RecordCommands();
            QVERIFY2(m_sim.Start(), qPrintable(m_sim.Error()));
        }
    }
    void cleanup() { MessageBox::setTestMode(false); }

    void settingMovesEveryPasswordAndSitesConnectFromTheKeyring()
    {
        TempConfig config;
        {
            // The store goes out of scope before the window opens the same config path, so the
            // window reads the two sites through its own loading.
            SiteStore store(config.Path());
            QVERIFY(store.AddSite(sitekeep::test::DemoSite("Kept", m_sim.Port())));
            QVERIFY(store.AddQuickSite(sitekeep::test::DemoSite("127.0.0.1", m_sim.Port())));
        }
        MainWindow window(config.Path(), config.Path());
        QVERIFY(window.Initialise());
        window.show();

        SetKeyringSetting(window, true);
        // Both passwords are moved: the saved site and the quick-connect entry.
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("2 site passwords moved."));
        SiteStore store(config.Path());
        const SiteEntry kept = store.GetSiteByIndex(0);
        QCOMPARE(kept.passw, std::string());
        // The keyring text must parse into a place whose name carries the site name, user, host
        // and simulator port. A failed parse falls back to a default place, so a bad entry fails
        // this compare instead of crashing.
        QCOMPARE(KeyringPlace::Parse(kept.keyring).value_or(KeyringPlace{}).name,
                 "Sitekeep: Kept (demo@127.0.0.1:" + std::to_string(m_sim.Port()) + ")");
        QCOMPARE(store.GetQuickSiteByIndex(0).passw, std::string());
        AppSettings saved;
        saved.programDirectory = config.Path();
        // The setting must also be saved, so a later start keeps using the keyring.
        QVERIFY(saved.LoadSettings());
        QVERIFY(saved.keyring);

        // The site as the site file has it, with no password in it, logs on.
        QVERIFY2(window.Connections()->ConnectTo(kept, false), window.Ftp().m_status.c_str());
        window.Disconnect();

        // A password typed in quick connect goes into the keyring when the window closes.
        ModalScript script;
        script.Add("QuickConnectDialog", [&](QWidget* dialog) {
            Child<QLineEdit>(dialog, "ipEdit")->setText(m_sim.Host());
            Child<QLineEdit>(dialog, "portEdit")->setText(QString::number(m_sim.Port()));
            Child<QLineEdit>(dialog, "userEdit")->setText(QStringLiteral("demo"));
            Child<QLineEdit>(dialog, "passwordEdit")->setText(QStringLiteral("demo"));
            // Anti-idle differs from the stored quick site, so this connect makes a second history
            // entry and does not update the first.
            Child<QCheckBox>(dialog, "antiIdleCheckBox")->setChecked(true); // another entry than the stored one
            Child<DaemonCombo>(dialog, "daemonCombo")->SetDaemon("glFTPD");
            Child<QPushButton>(dialog, "connectButton")->click();
        });
        window.Menus()->Actions().quickConnect->trigger();
        QCOMPARE(script.Answered(), 1);
        QVERIFY2(window.Ftp().m_connected, window.Ftp().m_status.c_str());
        window.Disconnect();
        store.Reload();
        // Closing the connection stored the new entry with an empty password and a keyring
        // reference that parses.
        QCOMPARE(store.GetQuickSiteCount(), 2);
        QCOMPARE(store.GetQuickSiteByIndex(1).passw, std::string());
        QVERIFY(KeyringPlace::Parse(store.GetQuickSiteByIndex(1).keyring));

        script.Add("QuickConnectDialog", [&](QWidget* dialog) {
            // The newest history entry shows that its password is in the keyring, and connects with it.
            auto* history = Child<QComboBox>(dialog, "historyCombo");
            // Index 0 is the newest history entry, the one just added; emitting activated stands
            // in for picking it by hand.
            history->setCurrentIndex(0);
            emit history->activated(0);
            auto* password = Child<QLineEdit>(dialog, "passwordEdit");
            QCOMPARE(password->text(), QString());
            QCOMPARE(password->placeholderText(), QStringLiteral("Kept in the desktop keyring"));
            Child<QPushButton>(dialog, "connectButton")->click();
        });
        window.Menus()->Actions().quickConnect->trigger();
        QCOMPARE(script.Answered(), 2);
        QVERIFY2(window.Ftp().m_connected, window.Ftp().m_status.c_str());
        window.Disconnect();

        // And back into the files.
        SetKeyringSetting(window, false);
        // Three passwords come back this time, one site and two quick entries, and the keyring
        // reference is cleared from the site.
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("3 site passwords moved."));
        store.Reload();
        QCOMPARE(store.GetSiteByIndex(0).passw, std::string("demo"));
        QCOMPARE(store.GetSiteByIndex(0).keyring, std::string());
        QCOMPARE(store.GetQuickSiteByIndex(0).passw, std::string("demo"));
    }

    // Last: it leaves the session's keyring locked.
    void aKeyringThatCannotGiveThePasswordMeansNotConnected()
    {
        TempConfig config;
        MainWindow window(config.Path(), config.Path());
        QVERIFY(window.Initialise());
        window.show();
        // Drops earlier traffic, so the final check covers both failed attempts in this test.
        m_sim.NewCommands();

        SiteEntry site = sitekeep::test::DemoSite("Missing", m_sim.Port());
        site.passw.clear();
        // The reference points at a keyring entry that was never written, so the keyring has no
        // password to give.
        site.keyring = KeyringPlace::ForSite(site).Text(); // an entry that was never written
        QVERIFY(!window.Connections()->ConnectTo(site, false));
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Not connected"));
        QVERIFY2(MessageBox::lastShown().text.contains(QStringLiteral("site \"Missing\"")),
                 qPrintable(MessageBox::lastShown().text));

        // A locked keyring whose prompt is cancelled (here: cannot show) is the same: no logon at all.
        QVERIFY(LockKeyring());
        // A new name gives a message that names this attempt, and the locked keyring and its
        // unshowable prompt cause the refusal.
        site.name = "Locked";
        QVERIFY(!window.Connections()->ConnectTo(site, false));
        QVERIFY2(MessageBox::lastShown().text.contains(QStringLiteral("stayed locked")),
                 qPrintable(MessageBox::lastShown().text));
        QVERIFY(!window.Ftp().m_connected);
        // Neither failure sent anything, so the program gives up before opening a logon instead of
        // trying with an empty password.
        QCOMPARE(m_sim.NewCommands(), QStringList());
    }

private:
    Simulator m_sim;
};

QTEST_MAIN(TestKeyringSites)
#include "tst_KeyringSites.moc"
