/*
 * Drives the main window end to end under QtTest: each slot builds a MainWindow over a fresh
 * temporary configuration directory, calls Initialise, and checks what the window shows, writes,
 * launches and sends. Modal dialogs are answered by ModalScript handlers keyed by dialog class
 * name, which must be added before the action that opens the dialog. MessageBox, FileDialog and
 * ProgramLauncher are switched into test mode so a test can read back what they were asked to do.
 * Servers come from a Simulator, reached through its Host and Port, or a ScriptedFtpServer, whose
 * Expect/Reply chain fixes every exchange in order. init and cleanup bracket each slot and each
 * data row.
 */
#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "gui/support/TempConfig.h"
#include "gui/support/Widgets.h"
#include "store/AppSettings.h"
#include "store/StartPassword.h"
#include "store/UserStore.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/ProgramLauncher.h"
#include "toolkit/WaitIndicator.h"
#include "toolkit/WaitObserver.h"
#include "ui/AdminApp.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainTicker.h"
#include "ui/MainTray.h"
#include "ui/MainWindow.h"
#include "ui/PageTabs.h"
#include "ui/console/CommandConsole.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/sites/DaemonCombo.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Sets the whole text in one call instead of simulating keystrokes, so handlers that react only to
// key events are not exercised.
void Type(QWidget* parent, const char* name, const QString& text)
{
    Child<QLineEdit>(parent, name)->setText(text);
}

// Gathers the captions in tab order so a whole strip can be compared in one QCOMPARE; a strip with
// no pages gives an empty list.
QStringList TabTitles(QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// A logon as the main window makes it: the browser then lists the directory and asks where it is.
sitekeep::test::ScriptedFtpServer& LogonAndList(sitekeep::test::ScriptedFtpServer& server)
{
    // The window sends these in this order: logon, then an active-mode LIST whose data connection
    // carries an empty listing, then PWD.
    server.Logon("demo", "demo").Active().Expect("LIST -al").Reply("150 Opening ASCII mode data connection");
    // Returns the server so callers can chain more expectations after the PWD reply.
    return server.SendData("").Reply("226 Transfer complete.").Expect("PWD").Reply("257 \"/\" is current directory.");
}

// Starts the scripted server, then shows the window and logs on to the server's demo account. The
// script holds no user lists, so the glFTPD pages are not filled after logon.
void ShowConnected(MainWindow& window, sitekeep::test::ScriptedFtpServer& server, const char* siteName)
{
    // The server must be listening before ConnectTo dials its port.
    server.Start();
    // QVERIFY here leaves only this helper, so callers check QTest::currentTestFailed afterwards.
    QVERIFY(window.Initialise());
    window.show();
    // The GlFtpd refresher is replaced by one that does nothing and reports success.
    window.Connections()->SetListRefresher(sitekeep::Daemon::GlFtpd, [](bool, bool, bool) { return true; });
    QVERIFY(window.Connections()->ConnectTo(sitekeep::test::DemoSite(siteName, server.Port()), false));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot and every data row; resetting the unique_ptr deletes the previous
    // TempConfig, so no test sees another's files.
    void init()
    {
        m_dir.reset(new TempConfig); // no site manager at start unless a test asks for it
        // File names are appended to this path with no separator added.
        m_config = m_dir->Path();
        // In test mode the last box is recorded for lastShown instead of being shown modally.
        MessageBox::setTestMode(true);
    }
    // Turns test mode off so nothing after the tests shows recorded boxes.
    void cleanup() { MessageBox::setTestMode(false); }

    void oldFilesEndTheProgramAndWriteNothing()
    {
        QFile old(QString::fromStdString(m_config + "sites"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // An old-format sites file, which Initialise must refuse.
        old.write("V050\r\n#0\r\n");
        old.close();
        MainWindow window(m_config, m_config);
        // A false return tells the caller to end the program.
        QVERIFY(!window.Initialise());
        const MessageBox::Shown shown = MessageBox::lastShown();
        QCOMPARE(shown.caption, QStringLiteral("Old File(s) Found"));
        QCOMPARE(shown.text, QStringLiteral("Program will terminate, you need to upgrade the program files.\nUse the "
                                            "included fileconverter to do so.\n"));
        QCOMPARE(shown.icon, MessageBox::Icon::Stop);
        // Closing after a failed Initialise must not save the placement, checked below by
        // WindowPosition being absent.
        window.close();
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old file is left byte for byte as it was.
        QCOMPARE(old.readAll(), QByteArray("V050\r\n#0\r\n"));
        QVERIFY(!UserStore(m_config).ReadValue("WindowPosition"));
    }

    void unreadableSettingsAreSaidOnceAndKept()
    {
        const QString path = QString::fromStdString(m_config + "settings");
        // Removes any settings file already at that name so the link can be created there.
        QFile::remove(path);
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path)); // fails to read, even for root
        {
            MainWindow window(m_config, m_config);
            QVERIFY(window.Initialise());
            const QString text = window.Layout()->ConsolePane()->Text();
            // Exactly one message: reading or reporting twice would show two.
            QCOMPARE(text.count(QStringLiteral("could not be read")), 1);
            QVERIFY(text.contains(path));
            window.close();
        }
        // Closing neither wrote through the link nor replaced it.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    }

    void unreadableSiteFilesAreSaid()
    {
        const QString path = QString::fromStdString(m_config + "qsites");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path)); // fails to read, even for root
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        const QString text = window.Layout()->ConsolePane()->Text();
        QVERIFY2(text.contains(QStringLiteral("Error Opening File or File Not Open: ") + path), qPrintable(text));
        // Only the failing qsites file is reported; the old sites file's name followed by a space
        // must not appear.
        QVERIFY(!text.contains(QString::fromStdString(m_config + "sites ")));
        window.close();
        QVERIFY(QFileInfo(path).isSymLink());
    }

    void startPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("passes");
        // Three rows: the stored password, the same letters in another case so the comparison must
        // be case-sensitive, and the right text but cancelled.
        QTest::newRow("right") << QStringLiteral("s3cret") << false << true;
        QTest::newRow("other case") << QStringLiteral("S3cret") << false << false;
        QTest::newRow("cancel") << QStringLiteral("s3cret") << true << false;
    }
    void startPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        QFETCH(bool, passes);
        AppSettings settings;
        settings.programDirectory = m_config;
        // Site manager off at start and the start check on, so Initialise opens only the password
        // dialog.
        settings.startwithsm = 0;
        settings.StartPwdCheck = true;
        QVERIFY(settings.SaveSettings());
        UserStore registry(m_config);
        // Stores the password under the passwordkey of the settings just saved.
        QVERIFY(WriteStartPassword(registry, settings.passwordkey, "s3cret"));

        MainWindow window(m_config, m_config);
        // The script is armed before Initialise, which opens the prompt modally and returns only
        // after it closes.
        ModalScript script;
        script.Add("PasswordDialog", [&](QWidget* prompt) {
            QCOMPARE(prompt->windowTitle(), QStringLiteral("Password Check"));
            QCOMPARE(Child<QLineEdit>(prompt, "passwordEdit")->echoMode(), QLineEdit::Password);
            Type(prompt, "passwordEdit", typed);
            Child<QPushButton>(prompt, cancel ? "cancelButton" : "okButton")->click();
        });
        QCOMPARE(window.Initialise(), passes);
        // Exactly one prompt: a wrong password is not asked for again.
        QCOMPARE(script.Answered(), 1);
    }

    void idleWindow()
    {
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarn Sitekeep  Version: 0.9"));
        QVERIFY(window.Layout()->InfoEdit()->isVisible());
        // The info line holds a date and time, then the On, Idle and NOOP fields, each group
        // separated by two spaces.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  On:00:00  Idle:00:00  "
                                                  "NOOP:60$"))
                    .match(window.Layout()->InfoEdit()->text())
                    .hasMatch());
        QCOMPARE(TabTitles(window.Layout()->ResponseTabs()),
                 (QStringList{QStringLiteral("Command Responses"), QStringLiteral("Browser Responses")}));
        QCOMPARE(window.Layout()->SiteToggleButton()->text(), QStringLiteral("SITE"));
        QCOMPARE(window.Menus()->Actions().quickConnect->text(), QStringLiteral("Quick Connect\tCtrl+Q"));
        QCOMPARE(window.Menus()->Actions().siteManager->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(window.Menus()->Actions().onlineMonitor->text(), QStringLiteral("Online Monitor\tCtrl+M"));

        // Escape does not close the main window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());

        // With InfoStr emptied, one Tick called directly, without waiting for the timer, hides the
        // info line.
        window.Settings().InfoStr.clear();
        window.Ticker()->Tick();
        QVERIFY(!window.Layout()->InfoEdit()->isVisible());
    }

    void startsWithTheSiteManagerWhenAsked()
    {
        AppSettings settings;
        settings.programDirectory = m_config;
        settings.startwithsm = 1;
        // startwithsm set to 1 asks for the site manager at start.
        settings.SaveSettings();
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        // The script is armed only after Initialise returns, so the dialog is expected from
        // AfterShown.
        ModalScript script;
        script.Add("SiteManagerDialog", [](QWidget* dialog) { dialog->close(); });
        window.AfterShown();
        QCOMPARE(script.Answered(), 1);
    }

    void closingWritesPlacementAndSettings()
    {
        // Starting with no settings file proves that closing creates one.
        QFile::remove(QString::fromStdString(m_config + "settings"));
        {
            MainWindow window(m_config, m_config);
            QVERIFY(window.Initialise());
            window.show();
            window.resize(1100, 760);
            window.close();
        }
        QVERIFY(QFile::exists(QString::fromStdString(m_config + "settings")));
        const std::optional<std::string> placement = UserStore(m_config).ReadValue("WindowPosition");
        QVERIFY(placement && !placement->empty());

        MainWindow again(m_config, m_config);
        QVERIFY(again.Initialise());
        // A second window on the same directory restores the saved size.
        QCOMPARE(again.size(), QSize(1100, 760));
    }

    void connectFromTheSiteManagerAndDisconnect()
    {
        Simulator sim;
        QVERIFY2(sim.Start(), qPrintable(sim.Error()));
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        window.show();
        // A page of another daemon: the strip must show exactly the glFTPD pages.
        window.Pages()->AddPage(sitekeep::Daemon::IoFtpd, QStringLiteral("Stand-in"), new QWidget);
        QList<QList<bool>> refreshed;
        // Each refresh is recorded as its users, groups and credits flags, in call order.
        window.Connections()->SetListRefresher(sitekeep::Daemon::GlFtpd, [&](bool users, bool groups, bool credits) {
            refreshed.append({users, groups, credits});
            return true;
        });

        ModalScript script;
        // This handler runs while the manager is modal; it adds the NewSiteDialog handler before
        // clicking New Site, so both dialogs are answered in nesting order and Answered reaches
        // two.
        script.Add("SiteManagerDialog", [&](QWidget* manager) {
            // The new-site form opens over the manager, inside this action.
            script.Add("NewSiteDialog", [&](QWidget* form) {
                Type(form, "siteNameEdit", QStringLiteral("Demo"));
                Type(form, "ipEdit", sim.Host());
                Type(form, "portEdit", QString::number(sim.Port()));
                Type(form, "userEdit", QStringLiteral("demo"));
                Type(form, "passwordEdit", QStringLiteral("demo"));
                Child<DaemonCombo>(form, "daemonCombo")->SetDaemon("glFTPD");
                Child<QPushButton>(form, "addButton")->click();
            });
            Child<QPushButton>(manager, "newSiteButton")->click();
            auto* list = Child<QTreeWidget>(manager, "siteList");
            QCOMPARE(list->topLevelItemCount(), 1);
            // Selects the only site so Connect acts on it.
            list->setCurrentItem(list->topLevelItem(0));
            Child<QPushButton>(manager, "connectButton")->click();
        });
        window.Menus()->Actions().siteManager->trigger();
        QCOMPARE(script.Answered(), 2);

        // On failure the connection's status text becomes the message.
        QVERIFY2(window.Ftp().m_connected, window.Ftp().m_status.c_str());
        QCOMPARE(window.Ftp().m_daemonType, sitekeep::Daemon::GlFtpd);
        QCOMPARE(window.windowTitle(), QStringLiteral("[ Demo ][ Version: 0.9 ]"));
        QCOMPARE(TabTitles(window.Layout()->PageTabs()), window.Pages()->Titles(sitekeep::Daemon::GlFtpd));
        QVERIFY(!TabTitles(window.Layout()->PageTabs()).contains(QStringLiteral("Stand-in")));
        // Logon refreshed users and groups but not credits, exactly once.
        QCOMPARE(refreshed, (QList<QList<bool>>{{true, true, false}}));
        QCOMPARE(window.Connections()->ConnectedSite().name, std::string("Demo"));
        // 230 is the FTP reply code for a completed logon, so the server's logon reply reached the
        // console.
        QVERIFY(window.Layout()->ConsolePane()->Text().contains(QStringLiteral("230")));

        // Disconnect empties the page strip, resets the daemon type and puts back the idle title.
        window.Menus()->Actions().disconnect->trigger();
        QVERIFY(!window.Ftp().m_connected);
        QCOMPARE(window.Layout()->PageTabs()->count(), 0);
        QCOMPARE(window.Ftp().m_daemonType, sitekeep::Daemon::NotConnected);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarn Sitekeep  Version: 0.9"));

        // The console still holds that site's text: a saved console is named after it.
        FileDialog::setTestMode(true);
        FileDialog::clearShown();
        window.Console()->Console().SaveSessionBuffer(); // cancelled
        FileDialog::setTestMode(false);
        // FileDialog recorded the proposed file name, which starts with the site name and a dot.
        QVERIFY2(FileDialog::shown().first().fileName.startsWith(QStringLiteral("Demo.")),
                 qPrintable(FileDialog::shown().first().fileName));
    }

    void onlineMonitorThatCannotStartSaysWhere()
    {
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        QVERIFY(!QFileInfo::exists(ConnectionManager::MonitorPath())); // no monitor beside the test
        window.Menus()->Actions().onlineMonitor->trigger();
        const QString text = window.Layout()->ConsolePane()->Text();
        // The message names the full path that MonitorPath returns.
        QVERIFY2(text.contains(QStringLiteral("Online Monitor not started: ") + ConnectionManager::MonitorPath() +
                               QStringLiteral(" does not exist")),
                 qPrintable(text));
        window.close();
    }

    void ctrlMStartsTheMonitorBesideTheProgram()
    {
        // The build's monitor, put beside the test program for this test only.
        const QString beside = ConnectionManager::MonitorPath();
        QVERIFY(QFile::link(QStringLiteral(SITEKEEP_MONITOR_PATH), beside));
        // The guard removes the link however the test ends, including a failed QVERIFY that
        // returns early.
        const auto unlink = qScopeGuard([&beside] { QFile::remove(beside); });
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        window.show();
        // The shortcut reaches only an active window, so activation is awaited before the key
        // click.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Test mode records launches instead of starting them and is switched off right after the
        // key click, so only Ctrl+M's launch is recorded.
        ProgramLauncher::setTestMode(true);
        ProgramLauncher::clearLaunched();
        QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
        ProgramLauncher::setTestMode(false);
        const QList<ProgramLauncher::Launch> launched = ProgramLauncher::launched();
        QCOMPARE(launched.size(), 1);
        // The recorded program is the absolute path of the link beside the test.
        QCOMPARE(launched[0].program, QFileInfo(beside).absoluteFilePath());
        QCOMPARE(launched[0].arguments,
                 (QStringList{QStringLiteral("--config-dir"), QString::fromStdString(m_config)}));
        QVERIFY(!window.Layout()->ConsolePane()->Text().contains(QStringLiteral("not started")));

        // What was started is the monitor, and it runs on that configuration.
        QProcess monitor;
        // The recorded command is started by hand to prove it runs.
        monitor.start(launched[0].program, launched[0].arguments);
        QVERIFY(monitor.waitForStarted(5000));
        // The monitor must still be running after 1.5 s; an early exit fails the test and prints
        // its standard error.
        QVERIFY2(!monitor.waitForFinished(1500), monitor.readAllStandardError().constData());
        monitor.terminate();
        // terminate asks it to end; kill follows if it has not ended within 5 s.
        if (!monitor.waitForFinished(5000))
            monitor.kill();
        window.close();
    }

    void quickConnectTwiceKeepsOneHistoryEntry()
    {
        Simulator sim;
        QVERIFY2(sim.Start(), qPrintable(sim.Error()));
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());

        ModalScript script;
        script.Add("QuickConnectDialog", [&](QWidget* dialog) {
            Type(dialog, "ipEdit", sim.Host());
            Type(dialog, "portEdit", QString::number(sim.Port()));
            Type(dialog, "userEdit", QStringLiteral("demo"));
            Type(dialog, "passwordEdit", QStringLiteral("demo"));
            Child<DaemonCombo>(dialog, "daemonCombo")->SetDaemon("glFTPD");
            Child<QPushButton>(dialog, "connectButton")->click();
        });
        window.Menus()->Actions().quickConnect->trigger();
        QCOMPARE(script.Answered(), 1);
        QVERIFY2(window.Ftp().m_connected, window.Ftp().m_status.c_str());
        // The first quick connect stores one quick site.
        QCOMPARE(window.Connections()->Store().GetQuickSiteCount(), 1);
        // The connected site carries id -1.
        QCOMPARE(window.Connections()->ConnectedSite().id, -1);
        window.Disconnect();

        // The second handler picks the stored entry from the history instead of typing.
        script.Add("QuickConnectDialog", [&](QWidget* dialog) {
            auto* history = Child<QComboBox>(dialog, "historyCombo");
            QCOMPARE(history->count(), 1);
            history->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, so it is emitted by hand as a user's choice
            // would emit it.
            emit history->activated(0);
            Child<QPushButton>(dialog, "connectButton")->click();
        });
        window.Menus()->Actions().quickConnect->trigger();
        QCOMPARE(script.Answered(), 2);
        QVERIFY(window.Ftp().m_connected);
        // Connecting with the same entry again adds no second entry.
        QCOMPARE(window.Connections()->Store().GetQuickSiteCount(), 1);
    }

    void failedConnectSaysWhy()
    {
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        // ClosedPort gives a port nothing listens on.
        SiteEntry site = sitekeep::test::DemoSite("Nowhere", sitekeep::test::ClosedPort());
        QVERIFY(!window.Connections()->ConnectTo(site, false));
        // UpdateTitle is called explicitly before the title is checked.
        window.UpdateTitle();
        QVERIFY(window.Layout()->ConsolePane()->Text().contains(QStringLiteral("Connection failed")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarn Sitekeep  Version: 0.9"));
        QCOMPARE(window.Layout()->PageTabs()->count(), 0);
    }

    void titleSaysWhatTheWindowWaitsFor()
    {
        // A 700 ms latency makes the logon last long enough for the 100 ms sampler to see the
        // connecting title.
        Simulator sim(QStringLiteral("glftpd"), QStringLiteral("demo:demo"),
                      {QStringLiteral("--latency"), QStringLiteral("700")});
        QVERIFY2(sim.Start(), qPrintable(sim.Error()));
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        window.show();
        QStringList titles;
        QTimer sampler;
        // Each timeout appends the current title, so every title shown during the logon is
        // captured.
        connect(&sampler, &QTimer::timeout, this, [&] { titles << window.windowTitle(); });
        sampler.start(100);
        SiteEntry site = sitekeep::test::DemoSite("Slow", sim.Port());
        site.ip = sim.Host().toStdString();
        QVERIFY(window.Connections()->ConnectTo(site, false));
        sampler.stop();
        // The sampler ran while the logon waited, so the window kept serving its timers and paints.
        QVERIFY2(titles.contains(QStringLiteral("Tarn Sitekeep - Connecting to Slow (127.0.0.1:") +
                                 QString::number(sim.Port()) + QStringLiteral(") ...")),
                 qPrintable(titles.join(QLatin1Char('|'))));
        // The connected title appears only after UpdateTitle.
        window.UpdateTitle();
        QCOMPARE(window.windowTitle(), QStringLiteral("[ Slow ][ Version: 0.9 ]"));
    }

    void aLostConnectionGoesToTheDisconnectedState_data()
    {
        QTest::addColumn<bool>("idle");
        // Two rows: the connection is lost in the middle of a command's reply, or while nothing is
        // pending.
        QTest::newRow("during a command") << false;
        QTest::newRow("while idle") << true;
    }
    void aLostConnectionGoesToTheDisconnectedState()
    {
        QFETCH(bool, idle);
        sitekeep::test::ScriptedFtpServer server;
        LogonAndList(server);
        if (idle)
            server.Pause(std::chrono::milliseconds(300)).Reply("421 Timeout: closing control connection.");
        else
            server.Expect("SITE WHO").Send("200-bob is online\r\n");
        server.CloseConnection();
        MainWindow window(m_config, m_config);
        ShowConnected(window, server, "Lost");
        // ShowConnected's QVERIFY could only leave the helper, so the test stops here if it
        // failed.
        if (QTest::currentTestFailed())
            return;
        window.UpdateTitle();
        QCOMPARE(window.windowTitle(), QStringLiteral("[ Lost ][ Version: 0.9 ]"));
        // The spy is attached after the connect, so it counts only the loss.
        QSignalSpy disconnected(window.Connections(), &ConnectionManager::disconnected);

        // Idle, the one-second timer notices within a second or two.
        if (!idle)
            QVERIFY(!window.Ftp().SendSiteCommand("WHO", true, false));
        // QTRY processes events while waiting up to 5 s, which lets the window's timer run.
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 5000);
        QVERIFY(!window.Ftp().m_connected);
        QCOMPARE(window.Layout()->PageTabs()->count(), 0);
        QCOMPARE(window.Ftp().m_daemonType, sitekeep::Daemon::NotConnected);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarn Sitekeep  Version: 0.9"));
        // Unlike Disconnect, the pane keeps its text: its last line says what happened.
        QVERIFY(window.Layout()->ConsolePane()->Text().endsWith(QStringLiteral("Connection closed by the server\n")));
        // Finish reports whether the server got through its whole script.
        QVERIFY(server.Finish());
    }

    void aLongWaitShowsWhatItWaitsForAndCanBeStopped_data()
    {
        QTest::addColumn<bool>("escape");
        // Two rows: the wait is ended by the indicator's Stop button or by Escape.
        QTest::newRow("Stop button") << false;
        QTest::newRow("Escape") << true;
    }
    void aLongWaitShowsWhatItWaitsForAndCanBeStopped()
    {
        QFETCH(bool, escape);
        sitekeep::test::ScriptedFtpServer server;
        // The server never answers the CHPASS, so only Stop or Escape can end the wait.
        LogonAndList(server).Expect("SITE CHPASS bob n3w").Silence();
        MainWindow window(m_config, m_config);
        ShowConnected(window, server, "Slow");
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(200); // the connect's wait is over
        // The spy is attached after the connect, so it counts only the disconnect caused by
        // stopping.
        QSignalSpy disconnected(window.Connections(), &ConnectionManager::disconnected);
        QPushButton* toggle = window.Layout()->SiteToggleButton();

        int timersRan = 0; // the window keeps serving its timers and paints
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] { ++timersRan; });
        sampler.start(100);
        QString what, command;
        bool modal = false;
        // Measures from just before the command is sent to when the watcher first sees the
        // indicator.
        QElapsedTimer shownAfter;
        shownAfter.start();
        // Stays -1 until the indicator is first seen; the check below makes the watcher act only
        // once.
        qint64 shownAt = -1;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            // Looked up on every tick, since the indicator may not exist before the first long
            // wait.
            auto* indicator = window.findChild<WaitIndicator*>(QStringLiteral("waitIndicator"));
            if (!indicator || !indicator->isVisible() || shownAt >= 0)
                return;
            shownAt = shownAfter.elapsed();
            what = Child<QLabel>(indicator, "waitLabel")->text();
            command = Child<QLabel>(indicator, "commandLabel")->text();
            modal = QApplication::activeModalWidget() == indicator;
            // The main window takes no input meanwhile.
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              toggle->mapTo(&window, toggle->rect().center()));
            if (escape)
                QTest::keyClick(indicator, Qt::Key_Escape);
            else
                Child<QPushButton>(indicator, "stopButton")->click();
        });
        // The 50 ms watcher and the 100 ms sampler run only if SendSiteCommand keeps the event
        // loop turning.
        watcher.start(50);
        QElapsedTimer waited;
        waited.start();
        // Blocks until the wait ends, then returns false because it was stopped.
        QVERIFY(!window.Ftp().SendSiteCommand("CHPASS bob n3w", true, false));
        watcher.stop();
        sampler.stop();

        QVERIFY2(waited.elapsed() < 10000, "stopped, not timed out"); // the timeout is 60 s
        // Shown no earlier than the indicator delay, with 100 ms slack for the 50 ms watcher
        // period and timer jitter.
        QVERIFY2(shownAt >= WaitObserver::kIndicatorDelayMs - 100, qPrintable(QString::number(shownAt)));
        QCOMPARE(what, QStringLiteral("Waiting for the server's reply ..."));
        // The password argument is masked in the shown command.
        QCOMPARE(command, QStringLiteral("SITE CHPASS bob ********"));
        QVERIFY(modal);
        QCOMPARE(toggle->text(), QStringLiteral("SITE"));
        // At least 8 sampler ticks, about 800 ms at 100 ms each, ran during the wait.
        QVERIFY(timersRan >= 8);
        // Stopping leaves kStopped as the status and as the console's last line.
        QCOMPARE(window.Ftp().m_status, std::string(FtpConnection::kStopped));
        QVERIFY(window.Layout()->ConsolePane()->Text().endsWith(QString::fromLatin1(FtpConnection::kStopped) +
                                                                QStringLiteral("\n")));
        // Stopping drops the connection; disconnected follows, so QTRY waits for it.
        QTRY_COMPARE(disconnected.count(), 1);
        QCOMPARE(window.Layout()->PageTabs()->count(), 0);
        // The indicator object stays as a child of the window but is hidden once the wait ends.
        QTRY_VERIFY(!window.findChild<WaitIndicator*>(QStringLiteral("waitIndicator"))->isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarn Sitekeep  Version: 0.9"));
    }

    void antiIdleSendsItsCommand()
    {
        Simulator sim;
        sim.RecordCommands();
        QVERIFY2(sim.Start(), qPrintable(sim.Error()));
        MainWindow window(m_config, m_config);
        // Anti-idle is set to NOOP with a value of 1 before Initialise.
        window.Settings().antiidle = AppSettings::AntiIdle{"NOOP", 1};
        QVERIFY(window.Initialise());
        SiteEntry site = sitekeep::test::DemoSite("Idle", sim.Port());
        site.ip = sim.Host().toStdString();
        QVERIFY(window.Connections()->ConnectTo(site, true));
        QStringList received;
        // received accumulates every NewCommands batch, so a NOOP in any poll counts; polling goes
        // on for up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT((received += sim.NewCommands()).contains(QStringLiteral("NOOP")), 15000);
    }

    void aboutNamesVersionQtAndDirectory()
    {
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        ModalScript script;
        // Captures this to reach m_config from inside the handler.
        script.Add("AboutDialog", [this](QWidget* about) {
            QCOMPARE(about->windowTitle(), QStringLiteral("About Tarn Sitekeep"));
            QCOMPARE(Child<QLabel>(about, "programLabel")->text(), QStringLiteral("Tarn Sitekeep"));
            QCOMPARE(Child<QLabel>(about, "versionLabel")->text(), QStringLiteral("0.9"));
            // The Qt found at run time, not the one the program was built with.
            QCOMPARE(Child<QLabel>(about, "qtVersionLabel")->text(), QString::fromLatin1(qVersion()));
            QCOMPARE(Child<QLabel>(about, "copyrightLabel")->text(),
                     QStringLiteral("Copyright \u00a9 The Sitekeep developers"));
            QVERIFY(Child<QLabel>(about, "licenceLabel")->text().contains(QStringLiteral("GPL-3.0-or-later")));
            QLineEdit* directory = Child<QLineEdit>(about, "configDirectoryEdit");
            QCOMPARE(directory->text(), QString::fromStdString(m_config));
            QVERIFY(directory->isReadOnly());
            // Reached with its label's key, and named by it for a screen reader.
            const QList<QLabel*> labels = about->findChildren<QLabel*>();
            // Some label in the dialog must have the edit as buddy and carry the ampersand
            // mnemonic.
            QVERIFY(std::any_of(labels.begin(), labels.end(), [directory](QLabel* label) {
                return label->buddy() == directory && label->text() == QStringLiteral("&Configuration directory:");
            }));
            Child<QPushButton>(about, "okButton")->click();
        });
        window.Menus()->Actions().about->trigger();
        QCOMPARE(script.Answered(), 1);
    }

    void programIconOnWindowAndTray()
    {
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        // Every size drawn for the program is there as drawn (a missing resource would drop out).
        QList<QSize> sizes;
        // Builds the expected square sizes in the order ProgramIconSizes gives them.
        for (int size : ProgramIconSizes())
            sizes.append(QSize(size, size));
        // availableSizes must equal the list exactly, in order and with each size once.
        QCOMPARE(window.windowIcon().availableSizes(), sizes);
        MainTray* tray = window.findChild<MainTray*>();
        QVERIFY(tray);
        // The tray icon carries the same sizes as the window icon.
        QCOMPARE(tray->Icon()->icon().availableSizes(), sizes);
        window.close();
    }

    void trayTooltipAndCommandLine()
    {
        // Both are static, so no window is built here.
        QCOMPARE(MainTray::Tooltip(false, QString()), QStringLiteral("Tarn Sitekeep v.0.9 - Not Connected"));
        QCOMPARE(MainTray::Tooltip(true, QStringLiteral("Demo")),
                 QStringLiteral("Tarn Sitekeep v.0.9\nConnected To: Demo"));
        const QString program = QStringLiteral("sitekeep");
        // No argument gives an empty string.
        QCOMPARE(AdminApp::ConfigDirArgument({program}), QString());
        // The value is taken from the next argument or from after an equals sign.
        QCOMPARE(AdminApp::ConfigDirArgument({program, QStringLiteral("--config-dir"), QStringLiteral("/tmp/a")}),
                 QStringLiteral("/tmp/a"));
        QCOMPARE(AdminApp::ConfigDirArgument({program, QStringLiteral("--config-dir=/tmp/b")}),
                 QStringLiteral("/tmp/b"));
        // --config-dir with nothing after it gives an empty string.
        QCOMPARE(AdminApp::ConfigDirArgument({program, QStringLiteral("--config-dir")}), QString());
    }

private:
    // Owns the temporary directory for the current test; init replaces it.
    std::unique_ptr<TempConfig> m_dir;
    // Path of that directory, kept as a string so file names can be appended.
    std::string m_config;
};

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
