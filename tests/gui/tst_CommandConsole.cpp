/*
 * Drives the command console end to end against one simulator that is shared by the whole test
 * case. Each test builds a fresh Console on plain widgets with its own temporary configuration,
 * connects it, and compares the commands the simulator recorded with the expected ones. Modal
 * prompts and the response window are answered through ModalScript, and file dialogs run in test
 * mode. The page hooks are recorded as Call values, so the tests can check when the console asks
 * for the user and group pages to be refreshed or filled.
 */
#include "commands/ButtonCommand.h"
#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "store/UserStore.h"
#include "support/SampleSites.h"
#include "toolkit/FileDialog.h"
#include "toolkit/SkinButton.h"
#include "ui/console/CommandButtonBar.h"
#include "ui/console/CommandConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/console/ResponseWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// Holds one recorded hook call. refreshLists stores NotConnected as the type and fillPages stores
// false as the third flag, so both kinds of call fit this one type and compare with the defaulted
// ==.
struct Call
{
    bool a, b, c;
    sitekeep::Daemon type;
    bool operator==(const Call&) const = default;
};

// The console on its own widgets, connected to the simulator, with the page hooks recorded.
struct Console
{
    explicit Console(const QString& configDirectory)
    {
        settings.programDirectory = configDirectory.toStdString() + "/";
        ftp.SetOwner(&settings);
        window.resize(900, 600);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{commandLine, toggle, windowCheck, clear, consolePane,
                                                          browserPane, buttons})
            layout->addWidget(w);
        ftp.SetConsolePane(consolePane);
        ftp.SetBrowserPane(browserPane);
        console = std::make_unique<CommandConsole>(
            settings, ftp, responseWindow,
            CommandConsole::Widgets{commandLine, toggle, windowCheck, clear, consolePane, browserPane, buttons},
            &window);
        CommandConsole::Hooks hooks;
        // The hooks capture this, so a Console must stay where it was built; the tests hold it
        // through a unique_ptr.
        hooks.refreshLists = [this](bool u, bool g, bool c) {
            refreshed.push_back({u, g, c, sitekeep::Daemon::NotConnected});
        };
        hooks.fillPages = [this](bool u, bool g, sitekeep::Daemon type) { filled.push_back({u, g, false, type}); };
        // A fixed name, which %B in a button template expands to.
        hooks.browserName = [] { return std::string("Some.Release-GRP"); };
        // lowerTab lets a test choose which pane Clear Window acts on.
        hooks.lowerTab = [this] { return lowerTab; };
        console->SetHooks(hooks);
        window.show();
        window.activateWindow();
        // The focus checks in the tests need an active window. A failed QVERIFY here returns early
        // from the constructor and marks the current test as failed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    bool Connect(const Simulator& sim) { return ftp.Connect(sitekeep::test::DemoSite("Sim", sim.Port())); }

    // Clearing first makes the typed text replace whatever the history left in the field.
    // keyClicks sends real key presses to the line edit, so any completion would act just as it
    // does for a user.
    void Type(const QString& text)
    {
        commandLine->setFocus();
        commandLine->clearEditText();
        QTest::keyClicks(commandLine->lineEdit(), text);
    }

    AppSettings settings;
    FtpControl ftp;
    ResponseWindow responseWindow;
    QWidget window;
    // These widgets take window as their parent, which works because window is declared above them
    // and so is built first.
    QComboBox* commandLine = new QComboBox(&window);
    QPushButton* toggle = new QPushButton(&window);
    QCheckBox* windowCheck = new QCheckBox(QStringLiteral("Window"), &window);
    QPushButton* clear = new QPushButton(QStringLiteral("Clear Window"), &window);
    ReplyPaneWidget* consolePane = new ReplyPaneWidget(&window);
    ReplyPaneWidget* browserPane = new ReplyPaneWidget(&window);
    CommandButtonBar* buttons = new CommandButtonBar(&window);
    // Declared after the widgets, so it is destroyed before window deletes them.
    std::unique_ptr<CommandConsole> console;
    std::vector<Call> refreshed;
    std::vector<Call> filled;
    int lowerTab = 0;
};

} // namespace

class TestConsole : public QObject
{
    Q_OBJECT
private:
    // The file goes into the configuration directory, where the command-file tests expect an @name
    // button command to find it.
    void WriteConfigFile(const QString& name, const QByteArray& content)
    {
        QFile file(m_config->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Buttons are numbered from 1 but buttoncmd is indexed from 0; ApplyButtons makes the bar show
    // the new setting.
    void SetButton(int number, const char* command, const char* caption = "Go")
    {
        m_console->settings.buttoncmd[static_cast<size_t>(number - 1)] = {command, caption};
        m_console->console->ApplyButtons();
    }

    std::unique_ptr<Simulator> m_sim;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<Console> m_console;

private slots:
    // One simulator serves every test, and recording is switched on before Start, which is the
    // only point where it can take effect.
    void initTestCase()
    {
        QVERIFY2(Simulator::Available(), "the simulator is missing");
        m_sim = std::make_unique<Simulator>();
        m_sim->RecordCommands();
        QVERIFY2(m_sim->Start(), qPrintable(m_sim->Error()));
        FileDialog::setTestMode(true);
    }
    // The NewCommands call drops the logon commands, so each test starts from an empty record.
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        m_console = std::make_unique<Console>(m_config->path());
        QVERIFY2(m_console->Connect(*m_sim), m_console->ftp.m_status.c_str());
        m_sim->NewCommands();
    }
    // Disconnecting before the reset and then draining the record leaves nothing over for the next
    // test's first NewCommands call.
    void cleanup()
    {
        m_console->ftp.Disconnect();
        m_console.reset();
        m_sim->NewCommands();
    }
    void cleanupTestCase() { FileDialog::setTestMode(false); }

    // In SITE mode both "site who" and "SITE SITE who" reach the simulator as "SITE who", as the
    // first two expected commands show.
    void typedCommandsInSiteAndRawMode()
    {
        Console& c = *m_console;
        QCOMPARE(c.toggle->text(), QStringLiteral("SITE"));
        c.Type(QStringLiteral("site who"));
        QTest::keyClick(c.commandLine->lineEdit(), Qt::Key_Return); // not the console's Enter: nothing happens
        c.console->HandleEnter();
        c.Type(QStringLiteral("SITE SITE who"));
        c.console->HandleEnter();

        c.toggle->click();
        QCOMPARE(c.toggle->text(), QStringLiteral("RAW"));
        QVERIFY(c.commandLine->lineEdit()->hasFocus());
        c.Type(QStringLiteral("NOOP"));
        c.console->HandleEnter();
        // A second Enter with no new typing sends the text left in the field again, which gives
        // the two NOOPs.
        c.console->HandleEnter();
        QCOMPARE(m_sim->NewCommands(), (QStringList{QStringLiteral("SITE who"), QStringLiteral("SITE who"),
                                                    QStringLiteral("NOOP"), QStringLiteral("NOOP")}));

        // History: newest first, duplicates kept, the text stays in the field.
        QCOMPARE(c.commandLine->count(), 4);
        // The four entries are kept as typed, not as sent: the two NOOPs at 0 and 1, and "site
        // who" last at 3, below the second command.
        QCOMPARE(c.commandLine->itemText(0), QStringLiteral("NOOP"));
        QCOMPARE(c.commandLine->itemText(1), QStringLiteral("NOOP"));
        QCOMPARE(c.commandLine->itemText(3), QStringLiteral("site who"));
        QCOMPARE(c.commandLine->currentText(), QStringLiteral("NOOP"));
        // Commands in the own colour, replies in the server colour.
        QVERIFY(c.consolePane->Text().contains(QStringLiteral("NOOP\n200")));

        // Not connected: nothing is sent, the text still goes into the history.
        c.ftp.Disconnect();
        m_sim->NewCommands();
        c.console->SendTypedCommand();
        // Five entries: the earlier four plus the NOOP that was still in the field.
        QCOMPARE(c.commandLine->count(), 5);
    }

    void typedTextGoesOutAsTyped()
    {
        // Earlier commands that begin with the typed text must not complete it.
        Console& c = *m_console;
        // The entries inserted at index 0 act as history that a completer could match against
        // "site who" and "help bob".
        c.commandLine->insertItem(0, QStringLiteral("site whois"));
        c.commandLine->insertItem(0, QStringLiteral("help bobby"));
        m_sim->NewCommands();
        for (const QString& typed : {QStringLiteral("site who"), QStringLiteral("help bob")}) {
            c.Type(typed);
            // This is checked before Enter, so a completion in the field itself would fail here
            // and not only in what is sent.
            QCOMPARE(c.commandLine->currentText(), typed);
            c.console->HandleEnter();
        }
        QCOMPARE(m_sim->NewCommands(), (QStringList{QStringLiteral("SITE who"), QStringLiteral("SITE help bob")}));
    }

    // gadduser asks for all three refresh flags and a fill of both user and group pages, while
    // grpadd asks for groups only; the fill carries the connected daemon's type.
    void typedUserAndGroupCommandsRefreshThePages()
    {
        Console& c = *m_console;
        c.Type(QStringLiteral("gadduser staff newbie secret"));
        c.console->SendTypedCommand();
        QCOMPARE(c.refreshed, (std::vector<Call>{{true, true, true, sitekeep::Daemon::NotConnected}}));
        QCOMPARE(c.filled, (std::vector<Call>{{true, true, false, sitekeep::Daemon::GlFtpd}}));
        // The six-letter password appears in the record as eight asterisks.
        QCOMPARE(m_sim->NewCommands(), QStringList{QStringLiteral("SITE gadduser staff newbie ********")});

        c.refreshed.clear();
        c.filled.clear();
        c.Type(QStringLiteral("grpadd crew"));
        c.console->SendTypedCommand();
        QCOMPARE(c.refreshed, (std::vector<Call>{{false, true, false, sitekeep::Daemon::NotConnected}}));
        QCOMPARE(c.filled, (std::vector<Call>{{false, true, false, sitekeep::Daemon::GlFtpd}}));

        // RAW mode never refreshes.
        c.refreshed.clear();
        c.filled.clear();
        // After the toggle the console is in RAW mode, where the test expects no hook call even
        // for a user command.
        c.toggle->click();
        c.Type(QStringLiteral("SITE ADDUSER other pw"));
        c.console->SendTypedCommand();
        QVERIFY(c.refreshed.empty());
        QVERIFY(c.filled.empty());
    }

    // %1T and %2t take the first and second typed words, and %B takes the browser hook's name.
    // With the field empty, both word slots expand to nothing and the spaces around them remain,
    // as the third command shows.
    void buttonTemplateWithWordsAndBrowserName()
    {
        Console& c = *m_console;
        SetButton(1, "SITE CHANGE %1T ratio %2t");
        SetButton(2, "SITE NUKE %B 2 lame");
        c.Type(QStringLiteral("newbie 3"));
        c.buttons->PlainButton(1)->click();
        QVERIFY(c.commandLine->lineEdit()->hasFocus());
        c.buttons->PlainButton(2)->click();
        c.Type(QString());
        c.buttons->PlainButton(1)->click();
        QCOMPARE(m_sim->NewCommands(), (QStringList{QStringLiteral("SITE CHANGE newbie ratio 3"),
                                                    QStringLiteral("SITE NUKE Some.Release-GRP 2 lame"),
                                                    QStringLiteral("SITE CHANGE  ratio ")}));
    }

    // Cancelling the first prompt opens it again with the second default, and cancelling the group
    // prompt leaves that word empty, so "SITE CHGRP amy " is still sent.
    void promptAnsweredOkAndCancel()
    {
        Console& c = *m_console;
        SetButton(1, "SITE CHGRP %P{New user}<name><second name> %P<group>");
        ModalScript script;
        QStringList seen;
        // Builds one ModalScript action per prompt: a null text presses Cancel, and any other text
        // is typed over the selected default before OK is pressed.
        auto answer = [&seen](const char* text) {
            return [&seen, text](QWidget* modal) {
                auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("inputEdit"));
                seen << modal->windowTitle().trimmed() + QLatin1Char('|') + edit->selectedText();
                if (text == nullptr) {
                    ModalScript::Click(modal, "cancelButton");
                } else {
                    QTest::keyClicks(edit, QString::fromLatin1(text));
                    ModalScript::Click(modal, "okButton");
                }
            };
        };
        // The first two steps are queued before the first click and the other three before the
        // second, because click() returns only after its prompts have closed.
        script.Add(answer("joe"));
        script.Add(answer("staff"));
        c.buttons->PlainButton(1)->click();
        script.Add(answer(nullptr));
        script.Add(answer("amy"));
        script.Add(answer(nullptr));
        c.buttons->PlainButton(1)->click();
        QCOMPARE(seen, (QStringList{QStringLiteral("New user|name"), QStringLiteral("|group"),
                                    QStringLiteral("New user|name"), QStringLiteral("New user|second name"),
                                    QStringLiteral("|group")}));
        QCOMPARE(m_sim->NewCommands(),
                 (QStringList{QStringLiteral("SITE CHGRP joe staff"), QStringLiteral("SITE CHGRP amy ")}));
    }

    // A feof line ends the file, so SITE NEVER after it is never sent; CR LF line ends are read as
    // plain lines.
    void commandFileRunsUpToFeof()
    {
        Console& c = *m_console;
        WriteConfigFile(QStringLiteral("weekly"), "SITE WHO\r\nfeof\r\nSITE NEVER\r\n");
        SetButton(4, "@weekly");
        c.buttons->PlainButton(4)->click();
        QCOMPARE(m_sim->NewCommands(), QStringList{QStringLiteral("SITE WHO")});
    }

    // Each level sends SITE TIME once before including the file again, so kMaxFileDepth levels
    // give that many commands before the run stops with a message in the pane.
    void selfIncludingCommandFileStops()
    {
        Console& c = *m_console;
        WriteConfigFile(QStringLiteral("loop"), "SITE TIME\n@loop\n");
        SetButton(1, "@loop");
        c.buttons->PlainButton(1)->click();
        QCOMPARE(m_sim->NewCommands(), QStringList(ButtonCommand::kMaxFileDepth, QStringLiteral("SITE TIME")));
        const QString pane = c.consolePane->Text();
        QVERIFY2(pane.contains(QStringLiteral("\"loop\" not run")), qPrintable(pane.right(200)));
        // The line stands in red, as the connection's own failure lines do.
        QTextCursor cursor(c.consolePane->document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    }

    // Styles 2, 5 and 7 expect skinned buttons, and 0, 1 and 8 expect plain ones.
    void skinnedAndHiddenButtons_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("skinned");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("7") << 7 << true;
        QTest::newRow("8") << 8 << false;
    }
    void skinnedAndHiddenButtons()
    {
        QFETCH(int, style);
        QFETCH(bool, skinned);
        Console& c = *m_console;
        c.settings.buttonstyle = style;
        // A stored caption in another 8-bit encoding, and "&&" for one "&".
        SetButton(3, "SITE TIME", "Time && Caf\xe9");
        // Only button 3 has a command, so every other button of either kind must be hidden.
        for (int n = 1; n <= CommandButtonBar::kButtons; ++n) {
            const bool used = n == 3;
            QCOMPARE(c.buttons->PlainButton(n)->isVisible(), used && !skinned);
            QCOMPARE(c.buttons->SkinnedButton(n)->isVisible(), used && skinned);
        }
        QAbstractButton* shown = skinned ? static_cast<QAbstractButton*>(c.buttons->SkinnedButton(3))
                                         : static_cast<QAbstractButton*>(c.buttons->PlainButton(3));
        // The 0xE9 byte comes back as é, so the stored caption is decoded byte for byte. The
        // button text keeps "&&", and only the skinned button's drawn text turns it into a single
        // "&".
        QCOMPARE(shown->text(), QStringLiteral("Time && Caf\u00e9"));
        if (skinned)
            QCOMPARE(c.buttons->SkinnedButton(3)->ShownText(), QStringLiteral("Time & Caf\u00e9"));
        shown->click();
        QCOMPARE(m_sim->NewCommands(), QStringList{QStringLiteral("SITE TIME")});
    }

    // With the Window box checked, the reply opens in the modal response window; the step reads
    // its text and closes it, and Answered shows that the window appeared.
    void responseWindowShowsTheReply()
    {
        Console& c = *m_console;
        c.settings.mirccpy = 0;
        ModalScript script;
        QString shown;
        script.Add([&shown](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Server Response"));
            shown = static_cast<ResponseWindow*>(modal)->Text();
            static_cast<QDialog*>(modal)->close();
        });
        c.windowCheck->click();
        c.Type(QStringLiteral("WHO"));
        c.console->SendTypedCommand();
        QCOMPARE(script.Answered(), 1);
        QCOMPARE(shown, QString::fromStdString(c.ftp.m_consoleReply));
        QVERIFY(shown.startsWith(QStringLiteral("200-")));

        // A double-click shows the whole pane.
        script.Add([&shown](QWidget* modal) {
            shown = static_cast<ResponseWindow*>(modal)->Text();
            static_cast<QDialog*>(modal)->close();
        });
        QTest::mouseDClick(c.consolePane->viewport(), Qt::LeftButton);
        QCOMPARE(script.Answered(), 2);
        QCOMPARE(shown, c.consolePane->Text());
        // The placement is kept for the next time.
        QVERIFY(c.settings.Registry().ReadValue("PopupWindowPosition").has_value());
    }

    void clearWindowMircCopyAndSessionBuffer()
    {
        Console& c = *m_console;
        c.Type(QStringLiteral("WHO"));
        c.console->SendTypedCommand();

        // mIRC copy: releasing the mouse copies the selection, drops it and goes back to the command line.
        c.settings.mirccpy = 1;
        // Flushing first puts every line into the document before a position inside it is chosen.
        c.consolePane->Flush();
        QTextCursor cursor(c.consolePane->document());
        cursor.setPosition(5);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const QString selected = cursor.selectedText();
        c.consolePane->setTextCursor(cursor);
        c.consolePane->setFocus();
        QTest::mouseRelease(c.consolePane->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
        QVERIFY(!c.consolePane->textCursor().hasSelection());
        QVERIFY(c.commandLine->lineEdit()->hasFocus());

        // "Save Session Buffer": the site's name and the UTC time, the whole pane with CR LF.
        const QString path = m_config->filePath(QStringLiteral("session"));
        FileDialog::clearShown();
        FileDialog::setNextAnswer(path);
        c.console->SaveSessionBuffer();
        // The suggested name is the site name, a dot, the year, then month and day without leading
        // zeros, then the hour and minute of one or two digits each, in brackets.
        QVERIFY(QRegularExpression(QStringLiteral("^Sim\\.\\d{4}-[1-9]\\d?-[1-9]\\d? \\[\\d{1,2}\\.\\d{1,2}\\]$"))
                    .match(FileDialog::shown().first().fileName)
                    .hasMatch());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), c.consolePane->Text().toUtf8().replace("\n", "\r\n"));

        // With lowerTab at 1, Clear Window empties only the browser pane; with 0, it empties the
        // console pane.
        c.browserPane->Append("browser line\n", PaneRole::Reply);
        c.lowerTab = 1;
        c.clear->click();
        QVERIFY(c.browserPane->Text().isEmpty());
        QVERIFY(!c.consolePane->Text().isEmpty());
        c.lowerTab = 0;
        c.clear->click();
        QVERIFY(c.consolePane->Text().isEmpty());
    }
};

// QTEST_MAIN builds the QApplication that the widgets need and runs each private slot as a test,
// with init and cleanup around every one.
QTEST_MAIN(TestConsole)
#include "tst_CommandConsole.moc"
