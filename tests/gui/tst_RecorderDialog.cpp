/*
 * Tests the command recorder. While recording is on, it captures SITE commands sent from the
 * console and from pages. It keeps them in an editable list that can be saved to a file and loaded
 * again, and it plays them on chosen sites, one session per site, either one after another or
 * several at once. Some tests run it inside a full MainWindow; others build a RecorderDialog
 * directly over a SiteStore and a ReplyPaneWidget, against simulated or scripted FTP servers.
 * Playing does not block, so tests wait for the playFinished signal with a QSignalSpy before
 * reading the play list, the progress label and the reply pane.
 */
#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "gui/support/TempConfig.h"
#include "gui/support/Widgets.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/console/CommandConsole.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/recorder/RecorderDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Texts of one column over all top-level rows, in order. In the play list, column 0 holds the
// site, 1 the state and 2 the number of commands played; the site list has a number in column 0
// and the name in 1.
QStringList Rows(QTreeWidget* list, int column = 0)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(column);
    return rows;
}

// Builds a QStringList from Latin-1 literals, to keep the expected lists short.
QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QLatin1String(text);
    return list;
}

// Row index of the first selected item, or -1 when nothing is selected.
int SelectedRow(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

// Replaces the whole selection with the given rows. The order given does not matter, since rows
// {2, 1, 0} still play in list order.
void SelectRows(QTreeWidget* list, const QList<int>& rows)
{
    list->clearSelection();
    for (int row : rows)
        list->topLevelItem(row)->setSelected(true);
}

// Glftpd simulators that record their commands, started with arguments; error says the first that
// did not start.
struct Simulators
{
    // Stops creating simulators at the first one that fails, so list can hold fewer than count and
    // error names that failure; callers check error before indexing list.
    Simulators(int count, const QStringList& arguments)
    {
        for (int i = 0; i < count && error.isEmpty(); ++i) {
            list.push_back(
                std::make_unique<Simulator>(QStringLiteral("glftpd"), QStringLiteral("demo:demo"), arguments));
            // Recording is switched on before Start, and the logon commands do show up in
            // NewCommands later.
            list.back()->RecordCommands();
            if (!list.back()->Start())
                error = list.back()->Error();
        }
    }
    std::vector<std::unique_ptr<Simulator>> list;
    QString error;
};

} // namespace

class TestRecorderDialog : public QObject
{
    Q_OBJECT
private slots:
    // Clears the scripted answers and the record of shown message boxes, so nothing from an
    // earlier test is read back.
    void init()
    {
        m_dir.reset(new TempConfig); // no site manager at start unless a test asks for it
        m_config = m_dir->Path();
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        FileDialog::setTestMode(true);
        FileDialog::clearAnswers();
    }
    // Test mode is a global switch, so it is turned off again after every test.
    void cleanup()
    {
        MessageBox::setTestMode(false);
        FileDialog::setTestMode(false);
    }

    // Runs inside a full MainWindow. While the record box is ticked, a command typed in the
    // console and commands a page sends through SendSiteCommand are recorded with a single SITE
    // prefix; SendSiteCommandUnrecorded and anything sent after unticking are not. Playing on
    // three sites, one of them on a closed port, then runs one session for each reachable site.
    void recordsConsoleAndPageCommandsAndPlaysThemSiteAfterSite()
    {
        Simulator sim;
        sim.RecordCommands();
        QVERIFY2(sim.Start(), qPrintable(sim.Error()));
        {
            // The store sits in its own scope, so it is gone before MainWindow opens the same
            // config directory.
            SiteStore store(m_config);
            store.AddSite(sitekeep::test::DemoSite("Alpha", sim.Port()));
            store.AddSite(sitekeep::test::DemoSite("Dead", sitekeep::test::ClosedPort()));
            store.AddSite(sitekeep::test::DemoSite("Beta", sim.Port()));
        }
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        window.show();
        // The main connection goes to Alpha, and the last checks confirm that playing left it
        // working.
        QVERIFY(window.Connections()->ConnectTo(sitekeep::test::DemoSite("Alpha", sim.Port()), false));
        QTabWidget* tabs = window.Layout()->PageTabs();
        // The recorder is the last tab.
        QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Command Recorder"));
        RecorderDialog* recorder = window.Recorder();
        tabs->setCurrentWidget(recorder);
        auto* commandList = Child<QTreeWidget>(recorder, "commandList");
        auto* siteList = Child<QTreeWidget>(recorder, "siteList");
        QCOMPARE(Rows(siteList, 1), L({"Alpha", "Dead", "Beta"}));

        Child<QCheckBox>(recorder, "recordCheckBox")->click();
        QComboBox* line = window.Layout()->CommandLine();
        line->setEditText(QStringLiteral("who"));
        // The typed "who" is recorded as "SITE who" and keeps its case.
        window.Console()->Console().SendTypedCommand();             // typed in the console
        window.Ftp().SendSiteCommand("SITE USER bob", true, false); // sent by a page
        window.Ftp().SendSiteCommand("CHPASS bob n3wpass", true, false);
        window.Ftp().SendSiteCommandUnrecorded("GROUPS", true, false); // a page's own query
        Child<QCheckBox>(recorder, "recordCheckBox")->click();
        window.Ftp().SendSiteCommand("WHO", true, false); // recording is off again
        // The list shows the CHPASS password masked, while Commands() keeps the command exactly as
        // it was sent.
        QCOMPARE(Rows(commandList), L({"SITE who", "SITE USER bob", "SITE CHPASS bob ********"}));
        QCOMPARE(recorder->Commands().Commands().back(), std::string("SITE CHPASS bob n3wpass"));
        recorder->Commands().Delete(2); // the simulator would take the new password
        // Drops the commands sent while recording, so only the play sessions are compared below.
        sim.NewCommands();

        // The rows are selected in reverse, yet they play in list order: Alpha, Dead, Beta.
        SelectRows(siteList, {2, 1, 0});
        Child<QSpinBox>(recorder, "parallelSpinBox")->setValue(1); // one site after the other
        QSignalSpy finished(recorder, &RecorderDialog::playFinished);
        Child<QPushButton>(recorder, "playButton")->click();
        QVERIFY(finished.wait(20000));

        // One session per reachable site, in list order, each with its own logon and QUIT, and each
        // recorded command with one "SITE ".
        const QStringList session = L({"USER demo", "PASS ********", "SITE who", "SITE USER bob", "QUIT"});
        // Alpha and Beta share one simulator port, so its record holds two identical sessions in a
        // row: logon, the two kept commands, QUIT.
        QCOMPARE(sim.NewCommands(), session + session);
        const QString pane = window.Layout()->ConsolePane()->Text();
        QVERIFY2(pane.contains(QStringLiteral("Alpha: 230")), qPrintable(pane));
        // Sites report in order in the reply pane: Alpha's 221 comes before Dead's failure, which
        // comes before Beta's 230.
        QVERIFY(pane.indexOf(QStringLiteral("Dead: not played, could not log on")) >
                pane.indexOf(QStringLiteral("Alpha: 221")));
        QVERIFY(pane.indexOf(QStringLiteral("Beta: 230")) > pane.indexOf(QStringLiteral("Dead: not played")));
        QCOMPARE(Child<QLabel>(recorder, "progressLabel")->text(),
                 QStringLiteral("Played on 2 of 3 sites; the red lines in Command Responses say why not on the "
                                "others."));
        // The main connection stayed as it was.
        QVERIFY(window.Ftp().m_connected);
        // The main connection can still send after the play.
        QVERIFY(window.Ftp().SendSiteCommand("WHO", true, false));
    }

    // With parallel set to 5, all five sites may play at once. A timer samples the play list every
    // 20 ms and keeps the highest number of rows that are playing or logging on; it must reach 2
    // to show that sessions overlap. The silent server fails through the 1500 ms timeouts, and the
    // closed port fails at connect.
    void playsSeveralSitesAtOnceWithARowEach()
    {
        // Three simulated sites that take 100 ms a command, one that accepts and never answers, one
        // that refuses the connection.
        Simulators sims(3, {QStringLiteral("--rtt"), QStringLiteral("100")});
        QVERIFY2(sims.error.isEmpty(), qPrintable(sims.error));
        sitekeep::test::ScriptedFtpServer hanging;
        hanging.Silence().Start();
        AppSettings settings;
        SiteStore store(m_config);
        store.AddSite(sitekeep::test::DemoSite("Alpha", sims.list[0]->Port()));
        store.AddSite(sitekeep::test::DemoSite("Hanging", hanging.Port()));
        store.AddSite(sitekeep::test::DemoSite("Beta", sims.list[1]->Port()));
        store.AddSite(sitekeep::test::DemoSite("Dead", sitekeep::test::ClosedPort()));
        store.AddSite(sitekeep::test::DemoSite("Gamma", sims.list[2]->Port()));
        ReplyPaneWidget pane;
        RecorderDialog page(settings, store, pane);
        // Both timeouts are shortened to 1500 ms, so the silent site fails well inside the 20 s
        // wait.
        page.SetTimeouts(std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
        page.show();
        // The commands are stored without SITE and gain it when played, as the simulators' records
        // show.
        page.Commands().Replace({"WHO", "GROUPS"});
        SelectRows(Child<QTreeWidget>(&page, "siteList"), {0, 1, 2, 3, 4});
        Child<QSpinBox>(&page, "parallelSpinBox")->setValue(5);
        auto* rows = Child<QTreeWidget>(&page, "playList");

        // While it plays the window serves its events, and several rows play at the same time.
        int mostPlaying = 0;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            int playing = 0;
            for (const QString& state : Rows(rows, 1))
                playing += state.startsWith(QStringLiteral("playing")) || state == QStringLiteral("logging on");
            mostPlaying = std::max(mostPlaying, playing);
        });
        sampler.start(20);
        QSignalSpy finished(&page, &RecorderDialog::playFinished);
        page.Play();
        // Play returns while the sessions run, so IsPlaying is true and the play button stays
        // disabled until playFinished.
        QVERIFY(page.IsPlaying());
        QVERIFY(!Child<QPushButton>(&page, "playButton")->isEnabled());
        QVERIFY(finished.wait(20000));
        sampler.stop();
        QVERIFY2(mostPlaying >= 2, qPrintable(QString::number(mostPlaying)));

        QCOMPARE(Rows(rows, 0), L({"Alpha", "Hanging", "Beta", "Dead", "Gamma"}));
        const QStringList states = Rows(rows, 1);
        QCOMPARE(states[0], QStringLiteral("done"));
        // The silent site's reason is not fixed by the test, only that its state starts with
        // "failed: ".
        QVERIFY2(states[1].startsWith(QStringLiteral("failed: ")), qPrintable(states[1]));
        QCOMPARE(states[2], QStringLiteral("done"));
        QCOMPARE(states[3], QStringLiteral("failed: Unable to connect to server"));
        QCOMPARE(states[4], QStringLiteral("done"));
        // Column 2 counts the commands played: 2 for each simulator and 0 for both failed sites.
        QCOMPARE(Rows(rows, 2), L({"2", "0", "2", "0", "2"}));
        // Each simulator served exactly one session, so playing in parallel sent nothing twice.
        for (auto& sim : sims.list)
            QCOMPARE(sim->NewCommands(), L({"USER demo", "PASS ********", "SITE WHO", "SITE GROUPS", "QUIT"}));
        // The sites share the pane: commands and failures name their site as reply lines do.
        const QString text = pane.Text();
        // Every pane line carries its site name, which is what tells the parallel sessions apart.
        for (const char* line : {"Beta: SITE GROUPS\n", "Beta: 200", "Dead: not played, could not log on"})
            QVERIFY2(text.contains(QLatin1String(line)), qPrintable(text));
        // 3 of 5: the silent site and the refused site count as not played.
        QCOMPARE(Child<QLabel>(&page, "progressLabel")->text(),
                 QStringLiteral("Played on 3 of 5 sites; the red lines in Command Responses say why not on the "
                                "others."));
        QVERIFY(!page.IsPlaying());
        QVERIFY(Child<QPushButton>(&page, "playButton")->isEnabled());
    }

    // Two simulators are started with --latency 250, and parallel 3 lets Alpha, Beta and Hanging
    // start while Later waits for a free slot. A timer presses Stop once Alpha and Beta both show
    // playing. Each running session then ends the command in flight and quits, and Later is marked
    // stopped without ever starting.
    void stopEndsEverySiteAfterTheCommandOnTheWire()
    {
        Simulators sims(2, {QStringLiteral("--latency"), QStringLiteral("250")});
        QVERIFY2(sims.error.isEmpty(), qPrintable(sims.error));
        sitekeep::test::ScriptedFtpServer hanging;
        hanging.Silence().Start();
        AppSettings settings;
        SiteStore store(m_config);
        store.AddSite(sitekeep::test::DemoSite("Alpha", sims.list[0]->Port()));
        store.AddSite(sitekeep::test::DemoSite("Beta", sims.list[1]->Port()));
        store.AddSite(sitekeep::test::DemoSite("Hanging", hanging.Port()));
        // Later reuses Alpha's simulator, so any session it started would show up in Alpha's
        // record.
        store.AddSite(sitekeep::test::DemoSite("Later", sims.list[0]->Port()));
        ReplyPaneWidget pane;
        RecorderDialog page(settings, store, pane);
        page.show();
        page.Commands().Replace({"WHO", "USERS", "GROUPS", "SWHO"});
        SelectRows(Child<QTreeWidget>(&page, "siteList"), {0, 1, 2, 3});
        Child<QSpinBox>(&page, "parallelSpinBox")->setValue(3);
        auto* rows = Child<QTreeWidget>(&page, "playList");
        auto* stop = Child<QPushButton>(&page, "stopButton");

        // The operator presses Stop once both sites play; the hanging site is still logging on (its
        // timeout is the default, far beyond this test's wait).
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            const QStringList states = Rows(rows, 1);
            // value() gives an empty string while rows are missing. The isEnabled check keeps the
            // timer from clicking again after the first press.
            if (states.value(0).startsWith(QStringLiteral("playing")) &&
                states.value(1).startsWith(QStringLiteral("playing")) && stop->isEnabled())
                QTest::mouseClick(stop, Qt::LeftButton);
        });
        sampler.start(20);
        QSignalSpy finished(&page, &RecorderDialog::playFinished);
        page.Play();
        QVERIFY(finished.wait(15000));
        sampler.stop();

        // Each site finished the command it had sent and logged off; "Later" was never begun.
        const QStringList all = L({"SITE WHO", "SITE USERS", "SITE GROUPS", "SITE SWHO"});
        for (int i = 0; i < 2; ++i) {
            const QStringList commands = sims.list[static_cast<size_t>(i)]->NewCommands();
            // Between 4 and 6 lines: USER, PASS, one to three of the four commands, then QUIT; for
            // example USER, PASS, SITE WHO, SITE USERS, QUIT is 5. All four commands would make 7,
            // which means Stop did not take effect.
            QVERIFY2(commands.size() >= 4 && commands.size() < 7, qPrintable(commands.join(QLatin1Char('|'))));
            QCOMPARE(commands.mid(0, 2), L({"USER demo", "PASS ********"}));
            QCOMPARE(commands.last(), QStringLiteral("QUIT"));
            // The commands between logon and QUIT must be a leading part of the list, in order,
            // and column 2 must count exactly those.
            const QStringList sent = commands.mid(2, commands.size() - 3);
            QCOMPARE(sent, all.mid(0, sent.size()));
            QCOMPARE(Rows(rows, 2).value(i), QString::number(sent.size()));
        }
        // Every row ends as stopped, including the hanging site and Later, and the hanging site
        // played no commands.
        QCOMPARE(Rows(rows, 1), L({"stopped", "stopped", "stopped", "stopped"}));
        QCOMPARE(Rows(rows, 2).value(2), QStringLiteral("0"));
        // 0 of 4: a stopped site does not count as played, even when some of its commands went
        // out.
        QCOMPARE(Child<QLabel>(&page, "progressLabel")->text(),
                 QStringLiteral("Stopped: played on 0 of 4 sites; the red lines in Command Responses say why not "
                                "on the others."));
        QVERIFY(pane.Text().contains(QStringLiteral("Alpha: play stopped")));
        QVERIFY(!page.IsPlaying());
        QVERIFY(Child<QPushButton>(&page, "playButton")->isEnabled());
        QVERIFY(!stop->isEnabled());
    }

    // Commands are added through the PopupDialog, one scripted answer per click of Add. The empty
    // entry and the cancelled one add nothing, so five answers leave three rows. The arrows move
    // the selected row and keep it selected. The list saves one command per line; Delete removes
    // the selected row; Load asks before replacing a list that is not empty and refuses a file
    // that holds a control character.
    void editingSavingAndLoadingTheList()
    {
        AppSettings settings;
        SiteStore store(m_config);
        ReplyPaneWidget pane;
        RecorderDialog page(settings, store, pane);
        page.show();
        auto* list = Child<QTreeWidget>(&page, "commandList");
        auto* add = Child<QPushButton>(&page, "addButton");
        auto* up = Child<QToolButton>(&page, "moveUpButton");
        auto* down = Child<QToolButton>(&page, "moveDownButton");

        ModalScript script;
        for (const char* typed : {"SITE WHO", "USERS", "", "GROUPS"}) {
            // The first argument names the dialog this handler answers.
            script.Add("PopupDialog", [typed](QWidget* popup) {
                QCOMPARE(popup->windowTitle(), QStringLiteral("Command"));
                ModalScript::Type(popup, "inputEdit", QLatin1String(typed));
                ModalScript::Click(popup, "okButton");
            });
            // Each click opens the popup, and the queued handler answers it before the click
            // returns.
            add->click();
        }
        script.Add("PopupDialog", [](QWidget* popup) {
            ModalScript::Type(popup, "inputEdit", QStringLiteral("DELUSER bob"));
            ModalScript::Click(popup, "cancelButton");
        });
        add->click();
        QCOMPARE(script.Answered(), 5);
        QCOMPARE(Rows(list), L({"SITE WHO", "USERS", "GROUPS"}));
        QCOMPARE(SelectedRow(list), 2); // the added command is selected

        // The moved command stays selected; at either end the arrows do nothing.
        down->click();
        // GROUPS is already last, so moving it down changes nothing.
        QCOMPARE(Rows(list), L({"SITE WHO", "USERS", "GROUPS"}));
        up->click();
        up->click();
        QCOMPARE(Rows(list), L({"GROUPS", "SITE WHO", "USERS"}));
        QCOMPARE(SelectedRow(list), 0);
        up->click();
        QCOMPARE(Rows(list), L({"GROUPS", "SITE WHO", "USERS"}));
        down->click();
        QCOMPARE(Rows(list), L({"SITE WHO", "GROUPS", "USERS"}));
        QCOMPARE(SelectedRow(list), 1);
        list->clearSelection();
        down->click();
        QCOMPARE(Rows(list), L({"SITE WHO", "GROUPS", "USERS"}));

        const QString path = QString::fromStdString(m_config + "routine.txt");
        // FileDialog returns this path instead of asking.
        FileDialog::setNextAnswer(path);
        Child<QPushButton>(&page, "saveButton")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One command per line, each ending with a newline, in the list's current order.
        QCOMPARE(file.readAll(), QByteArray("SITE WHO\nGROUPS\nUSERS\n"));
        file.close();

        SelectRows(list, {1});
        page.activateWindow(); // the popups had the focus
        QVERIFY(QTest::qWaitForWindowActive(&page));
        list->setFocus();
        // The Delete key removes the selected row, GROUPS here.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(Rows(list), L({"SITE WHO", "USERS"}));
        // Loading over a list asks first; No keeps the list.
        FileDialog::setNextAnswer(path);
        MessageBox::setNextAnswer(QMessageBox::No);
        Child<QPushButton>(&page, "loadButton")->click();
        QCOMPARE(Rows(list), L({"SITE WHO", "USERS"}));
        // After clearing, the next load replaces nothing, so no question is asked.
        Child<QPushButton>(&page, "clearAllButton")->click();
        QCOMPARE(list->topLevelItemCount(), 0);
        MessageBox::clearShown();
        FileDialog::setNextAnswer(path);
        Child<QPushButton>(&page, "loadButton")->click();
        QCOMPARE(Rows(list), L({"SITE WHO", "GROUPS", "USERS"}));
        QVERIFY(MessageBox::shown().isEmpty()); // nothing to replace, nothing asked

        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is overwritten so that its second line contains a control character.
        file.write("WHO\nSITE KICK bob\x1b[2J\n");
        file.close();
        FileDialog::setNextAnswer(path);
        Child<QPushButton>(&page, "loadButton")->click();
        QVERIFY(MessageBox::lastShown().text.contains(QStringLiteral("Line 2 holds a control character")));
        // The whole file is refused, its valid first line too, and the list keeps its three rows.
        QCOMPARE(Rows(list), L({"SITE WHO", "GROUPS", "USERS"}));

        // Play needs commands and a site.
        MessageBox::clearShown();
        // Commands are present but no site is selected, so play is refused with a message and
        // nothing starts.
        Child<QPushButton>(&page, "playButton")->click();
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Select the sites to play the commands on."));
    }

    // Saving commands that carry passwords asks once. Yes writes the ADDUSER and CHPASS passwords
    // masked, No writes them as typed, and Cancel writes no file; the WHO line is the same either
    // way.
    void savingPasswordsAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written"); // empty: no file
        QTest::newRow("masked") << int(QMessageBox::Yes)
                                << QByteArray("SITE WHO\nSITE ADDUSER bob ********\nSITE CHPASS bob ********\n");
        QTest::newRow("as is") << int(QMessageBox::No)
                               << QByteArray("SITE WHO\nSITE ADDUSER bob s3cret\nSITE CHPASS bob n3w\n");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QByteArray();
    }
    void savingPasswordsAsks()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, written);
        AppSettings settings;
        SiteStore store(m_config);
        ReplyPaneWidget pane;
        RecorderDialog page(settings, store, pane);
        page.Commands().Replace({"SITE WHO", "SITE ADDUSER bob s3cret", "SITE CHPASS bob n3w"});
        const QString path = QString::fromStdString(m_config + "routine.txt");
        FileDialog::setNextAnswer(path);
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        Child<QPushButton>(&page, "saveButton")->click();
        // Exactly one question is asked for the two commands with passwords.
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::lastShown().text.contains(QStringLiteral("passwords")));
        QFile file(path);
        QCOMPARE(file.exists(), !written.isEmpty());
        if (written.isEmpty())
            return;
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
        // However it is written, the file must have no group or other read or write permission
        // bits.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A scripted server accepts WHO and answers BOGUS with 500. The site still counts as played,
    // but its row shows "refused 1", the label counts the refused command and turns red, and the
    // pane quotes the last refusal.
    void refusedCommandsAreCountedAndShownInRed()
    {
        sitekeep::test::ScriptedFtpServer server;
        // The exchange is scripted in order: logon, WHO, BOGUS, QUIT.
        server.Logon("demo", "demo").Expect("SITE WHO").Reply("200 Nobody");
        server.Expect("SITE BOGUS").Reply("500 'SITE BOGUS': command not understood").Expect("QUIT").Reply("221 Bye");
        server.Start();
        AppSettings settings;
        SiteStore store(m_config);
        store.AddSite(sitekeep::test::DemoSite("Alpha", server.Port()));
        ReplyPaneWidget pane;
        RecorderDialog page(settings, store, pane);
        page.show();
        page.Commands().Replace({"WHO", "BOGUS"});
        SelectRows(Child<QTreeWidget>(&page, "siteList"), {0});
        QSignalSpy finished(&page, &RecorderDialog::playFinished);
        page.Play();
        QVERIFY(finished.wait(10000));
        QVERIFY(server.Finish());
        QCOMPARE(Rows(Child<QTreeWidget>(&page, "playList"), 1), L({"refused 1"}));

        auto* label = Child<QLabel>(&page, "progressLabel");
        QCOMPARE(label->text(), QStringLiteral("Played on 1 of 1 sites, 1 command refused; the red lines in Command "
                                               "Responses say which."));
        // The label's text colour is switched to red when a command is refused.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY2(pane.Text().contains(
                     QStringLiteral("Alpha: 1 of 2 commands refused (last: 500 'SITE BOGUS': command not understood)")),
                 qPrintable(pane.Text()));
    }

    // The recorder's site list is rebuilt when the site manager closes and when quick connect
    // saves a site. Column 0 keeps the row numbers, column 1 the names, and the selected row
    // survives the rebuild.
    void sitesListFollowsTheSiteManager()
    {
        {
            SiteStore store(m_config);
            store.AddSite(sitekeep::test::DemoSite("Alpha", 21));
            store.AddSite(sitekeep::test::DemoSite("Beta", 21));
        }
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        auto* siteList = Child<QTreeWidget>(window.Recorder(), "siteList");
        SelectRows(siteList, {1});
        ModalScript script;
        script.Add("SiteManagerDialog", [&](QWidget* manager) {
            // The site is added through the window's own store while the manager is still open, so
            // the list shows it only if it refreshes when the manager closes.
            window.Connections()->Store().AddSite(sitekeep::test::DemoSite("Gamma", 21));
            manager->close();
        });
        window.Menus()->Actions().siteManager->trigger();
        QCOMPARE(script.Answered(), 1);
        QCOMPARE(Rows(siteList, 1), L({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(Rows(siteList, 0), L({"0", "1", "2"}));
        // The selection stays on Beta's row after the refresh.
        QCOMPARE(SelectedRow(siteList), 1);

        // Quick connect's "Save" stores a site too, and the list hears of it when the window closes.
        script.Add("QuickConnectDialog", [&](QWidget* quick) {
            // The name prompt opens from inside quick connect's Save, so its handler is queued
            // within the outer handler before Save is clicked.
            script.Add("SiteNameDialog", [](QWidget* prompt) {
                Child<QLineEdit>(prompt, "nameEdit")->setText(QStringLiteral("Delta"));
                Child<QPushButton>(prompt, "okButton")->click();
            });
            Child<QLineEdit>(quick, "ipEdit")->setText(QStringLiteral("127.0.0.1"));
            Child<QComboBox>(quick, "daemonCombo")->setCurrentIndex(0);
            Child<QPushButton>(quick, "saveButton")->click();
            Child<QPushButton>(quick, "cancelButton")->click();
        });
        window.Menus()->Actions().quickConnect->trigger();
        // The manager, quick connect and the name prompt: three answered in all.
        QCOMPARE(script.Answered(), 3);
        QCOMPARE(Rows(siteList, 1), L({"Alpha", "Beta", "Gamma", "Delta"}));
    }

private:
    // A fresh temporary config for each test; m_config is its path, used for the SiteStore and as
    // the prefix of saved files.
    std::unique_ptr<TempConfig> m_dir;
    std::string m_config;
};

QTEST_MAIN(TestRecorderDialog)
#include "tst_RecorderDialog.moc"
