/*
 * Drives the update checker against a local HTTP server that serves files from a temporary
 * directory. Each test writes its pages with Publish, registers ModalScript answers for the text
 * popups it expects, then starts an operation, either through Run or through the automatic checks.
 * The checker reads and writes m_settings itself: tests change versionurl after it is built and
 * read the check times it stores back from m_settings. Message boxes and URL opening run in test
 * mode, so their results are read from MessageBox::shown and UrlOpener::opened instead of being
 * shown.
 */
#include "gui/support/ModalScript.h"
#include "store/AppSettings.h"
#include "support/HttpTestServer.h"
#include "toolkit/MessageBox.h"
#include "toolkit/UrlOpener.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/update/PageFetcher.h"
#include "ui/update/UpdateChecker.h"
#include "update/MessagePage.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using sitekeep::test::HttpTestServer;

namespace {

// A text popup as the operator saw it.
struct Popup
{
    // The popup's window title and the plain text of its text view, taken by AnswerPopups just
    // before the popup is closed.
    QString title;
    QString text;
};

} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT
private slots:
    // Test mode is set once for the whole run, so no message box or browser ever waits on a
    // person.
    void initTestCase()
    {
        // A proxy of the machine running the tests must not stand between the checks and the local server.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        MessageBox::setTestMode(true);
        UrlOpener::setTestMode(true);
    }

    // Every test gets a new settings directory, web root and server, so pages, requests and stored
    // times never carry over between tests.
    void init()
    {
        m_config.reset(new QTemporaryDir);
        m_www.reset(new QTemporaryDir);
        m_server = std::make_unique<HttpTestServer>(m_www->path().toStdString());
        QVERIFY2(m_server->Port() != 0, "the local web server did not start");
        // The settings are reset before the checker is built over them; versionurl is the server's
        // /sk path, under which every page below is published.
        m_settings = AppSettings();
        m_settings.programDirectory = m_config->path().toStdString() + "/";
        m_settings.versionurl = m_server->Url("/sk");
        // The checker is built last, once the settings it works from are filled in.
        m_checker = std::make_unique<UpdateChecker>(&m_window, m_settings);
        m_popups.clear();
        MessageBox::clearShown();
        MessageBox::clearAnswers();
        UrlOpener::clearOpened();
    }

    void cleanup()
    {
        // The checker is released before the server it fetched from.
        m_checker.reset();
        m_server.reset();
    }

    void manualVersionCheck_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("popup");
        // A first line equal to the running version, 0.9 as the "newer" row's popup shows, gives
        // the latest-version notice and no popup.
        QTest::newRow("latest") << QByteArray("0.9\r\n") << QStringLiteral("YOU HAVE THE LATEST VERSION") << QString();
        // A page that starts with markup counts as an inactive version page.
        QTest::newRow("inactive") << QByteArray("<HTML>\n<BODY></BODY>\n") << QStringLiteral("VERSION PAGE NOT ACTIVE")
                                  << QString();
        // Page text is shown as it stands: markup in it is not obeyed.
        QTest::newRow("newer") << QByteArray("1.0\nFaster lists\n<b>Fewer</b> bugs\n") << QString()
                               << QStringLiteral("NEW VERSION AVAILABLE \n\nCURRENT VERSION : 0.9\nNEW VERSION : 1.0\n"
                                                 "Faster lists\n<b>Fewer</b> bugs\n");
    }
    // Rows with a notice expect one message box whose text versionChecked also carries. Rows with
    // popup text expect one popup instead and no message box.
    void manualVersionCheck()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, notice);
        QFETCH(QString, popup);
        Publish("sk/version.txt", page);
        ModalScript script;
        // A popup is answered only for rows that expect one, so an unexpected popup is left to the
        // script.
        AnswerPopups(script, popup.isEmpty() ? 0 : 1);
        QSignalSpy checked(m_checker.get(), &UpdateChecker::versionChecked);
        // The second argument true makes this the manual check; the failure test below runs the
        // automatic one with false.
        Run([this] { m_checker->CheckVersion(true, true); });

        // The fetched path is versionurl followed by "/version.txt".
        QCOMPARE(m_server->NewRequests(), (std::vector<std::string>{"/sk/version.txt"}));
        QCOMPARE(checked.size(), 1);
        if (notice.isEmpty()) {
            QCOMPARE(MessageBox::shown().size(), 0);
            QCOMPARE(m_popups.size(), 1);
            QCOMPARE(m_popups[0].title, QStringLiteral("Tarn Sitekeep Version Checker"));
            QCOMPARE(m_popups[0].text, popup);
        } else {
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::lastShown().text, notice);
            // The first argument of the first versionChecked emission.
            QCOMPARE(checked[0][0].toString(), notice);
            QVERIFY(m_popups.isEmpty());
        }
    }

    void failuresAreReportedOnlyByTheManualCheck_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("reason");
        // The paths other than /empty are not published, so any page they give comes from the test
        // server itself.
        QTest::newRow("missing page") << QStringLiteral("/gone") << QStringLiteral("the server answered 404");
        QTest::newRow("oversized page") << QStringLiteral("/oversized") << QStringLiteral("larger than 64 KiB");
        QTest::newRow("no answer") << QStringLiteral("/silent") << QStringLiteral("no answer within 1.5 seconds");
        QTest::newRow("empty page") << QStringLiteral("/empty") << QStringLiteral("The version page is empty.");
        // An empty base uses ClosedPortUrl, so the connection is refused.
        QTest::newRow("nobody listens") << QString() << QStringLiteral("Connection refused");
    }
    void failuresAreReportedOnlyByTheManualCheck()
    {
        QFETCH(QString, base);
        QFETCH(QString, reason);
        Publish("empty/version.txt", QByteArray());
        m_settings.versionurl = base.isEmpty() ? ClosedPortUrl() : m_server->Url(base.toStdString());
        // 1500 ms, which is the "1.5 seconds" that the no-answer row expects in the message.
        m_checker->Fetcher()->SetTimeoutForTests(1500);
        // The message has to name this full address, so it is built from the address each row
        // actually uses.
        const QString address = QString::fromStdString(m_settings.versionurl) + QStringLiteral("/version.txt");
        // A page shown here would be a fault; the script closes it so that the checks below can say so.
        ModalScript script(3000);
        // One answer per check: a popup from either check lands in m_popups, and the checks below
        // then fail.
        AnswerPopups(script, 2);

        Run([this] { m_checker->CheckVersion(true, true); });
        // The manual check reports the failure in exactly one box: "Cannot read <address>: "
        // followed by a text containing the row's reason.
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown shown = MessageBox::lastShown();
        QCOMPARE(shown.caption, QStringLiteral("Tarn Sitekeep Version Checker"));
        QVERIFY2(shown.text.startsWith(QStringLiteral("Cannot read ") + address + QStringLiteral(": ")),
                 qPrintable(shown.text));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));

        // The automatic check says nothing and shows nothing.
        MessageBox::clearShown();
        // false makes this the automatic check, which stays silent on the same failure.
        Run([this] { m_checker->CheckVersion(true, false); });
        QCOMPARE(MessageBox::shown().size(), 0);
        QVERIFY(m_popups.isEmpty());
    }

    void downloadLatestOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        // Only the first line of the page is used; "more" is ignored.
        QTest::newRow("web page") << QByteArray("https://downloads.example.org/sitekeep/1.0/\nmore\n")
                                  << QStringLiteral("https://downloads.example.org/sitekeep/1.0/") << QString();
        // Any scheme other than http or https is refused, and the message quotes the first line as
        // it stands.
        QTest::newRow("local file") << QByteArray("file:///etc/passwd\n") << QString()
                                    << QStringLiteral("The download page is not a web address (only http and https "
                                                      "are opened): file:///etc/passwd");
        QTest::newRow("program") << QByteArray("/usr/bin/xterm -e sh\n") << QString()
                                 << QStringLiteral("The download page is not a web address (only http and https are "
                                                   "opened): /usr/bin/xterm -e sh");
        QTest::newRow("inactive") << QByteArray("<HTML>\n") << QString()
                                  << QStringLiteral("DOWNLOAD LATEST PAGE NOT ACTIVE");
    }
    void downloadLatestOpensOnlyWebAddresses()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        Publish("sk/latest.txt", page);
        // OpenLatestPage fetches latest.txt from under versionurl and opens its first line only
        // when that line passes the scheme check.
        Run([this] { m_checker->OpenLatestPage(); });
        QCOMPARE(m_server->NewRequests(), (std::vector<std::string>{"/sk/latest.txt"}));
        if (opened.isEmpty()) {
            QVERIFY(UrlOpener::opened().isEmpty());
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::lastShown().text, message);
        } else {
            QCOMPARE(UrlOpener::opened(), QList<QUrl>{QUrl(opened)});
            QCOMPARE(MessageBox::shown().size(), 0);
        }
    }

    // On the first start both pages are due and newer, so the version popup and the messages popup
    // each appear once.
    void automaticChecksShowNewsAndMessagesOnce()
    {
        Publish("sk/version.txt", "1.0\nFaster lists\n");
        Publish("sk/pmsgs.txt", "msg-7\n0\nServer move on Sunday.\n");
        // A time in seconds; the later steps add 60 seconds and then eight days to it.
        const int64_t now = 1'700'000'000;
        ModalScript script;
        AnswerPopups(script, 2);
        QSignalSpy finished(m_checker.get(), &UpdateChecker::finished);
        m_checker->StartAutomaticChecks(now);
        // finished is emitted once per check, so two means both have ended.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 15000);
        QCOMPARE(m_popups.size(), 2);
        QStringList titles{m_popups[0].title, m_popups[1].title};
        // The two fetches run at once and their popups can come in either order, so the titles are
        // compared sorted.
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("Tarn Sitekeep Public Messages"),
                                      QStringLiteral("Tarn Sitekeep Version Checker")}));
        QCOMPARE(MessageBox::shown().size(), 0);
        QCOMPARE(m_settings.lastupdatecheck, now);
        QCOMPARE(m_settings.lastmsgcheck, now);
        QCOMPARE(m_settings.lastmsgid, std::string("msg-7"));

        // A minute later nothing is due, and nothing is fetched.
        m_server->NewRequests();
        m_checker->StartAutomaticChecks(now + 60);
        // Gives any fetch that was started time to reach the server before the check that none
        // arrived.
        QTest::qWait(300);
        QVERIFY(m_server->NewRequests().empty());

        // A week later the messages are looked at again, but the same id is not shown twice.
        const int64_t later = now + 8 * 86400;
        // With the version check turned off, only the messages page is fetched, and finished fires
        // once more, making 3.
        m_settings.updatecheck = false;
        m_checker->StartAutomaticChecks(later);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 15000);
        QCOMPARE(m_server->NewRequests(), (std::vector<std::string>{"/sk/pmsgs.txt"}));
        // Still 2: msg-7 is already in lastmsgid, so it is not shown again, yet lastmsgcheck moves
        // on to later.
        QCOMPARE(m_popups.size(), 2);
        QCOMPARE(m_settings.lastmsgcheck, later);
    }

    void manualMessagesShowWhateverTheId()
    {
        Publish("sk/pmsgs.txt", "msg-7\n30\nServer move on Sunday.\n");
        m_settings.lastmsgid = "msg-7";
        ModalScript script;
        AnswerPopups(script, 1);
        // kNoMessageCheck as the third argument and true for manual; the popup is shown even
        // though lastmsgid already holds msg-7.
        Run([this] { m_checker->ShowPublicMessages(true, true, std::string(sitekeep::update::kNoMessageCheck)); });
        QCOMPARE(m_popups.size(), 1);
        // The manual check holds nobody: the seconds of the page count only for new messages.
        QCOMPARE(m_popups[0].title, QStringLiteral("Tarn Sitekeep Public Messages"));
        QCOMPARE(m_popups[0].text, QStringLiteral("Server move on Sunday.\n"));
        // The manual check leaves lastmsgid as it was.
        QCOMPARE(m_settings.lastmsgid, std::string("msg-7"));
    }

    void withoutAnAddressNothingReachesTheNetwork()
    {
        Publish("sk/version.txt", "1.0\n");
        // With no address, the automatic checks make no request and store no check time.
        m_settings.versionurl.clear();
        m_checker->StartAutomaticChecks(1'700'000'000);
        QTest::qWait(300);
        QVERIFY(m_server->NewRequests().empty());
        QCOMPARE(m_settings.lastupdatecheck, int64_t(0));
        QCOMPARE(m_settings.lastmsgcheck, int64_t(0));

        // The manual check says in one line where the address goes.
        Run([this] { m_checker->CheckVersion(true, true); });
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::lastShown().text,
                 QStringLiteral("No address is set for the version pages: add versionurl=http://... to ") +
                     QString::fromStdString(m_settings.SettingsPath()));
        // The message names SettingsPath and fits on a single line.
        QVERIFY(!MessageBox::lastShown().text.contains(QLatin1Char('\n')));

        MessageBox::clearShown();
        // A non-web versionurl is refused before any request, so the server sees nothing.
        m_settings.versionurl = "ftp://127.0.0.1/sk";
        Run([this] { m_checker->OpenLatestPage(); });
        QCOMPARE(MessageBox::lastShown().text,
                 QStringLiteral("The versionurl setting is not a web address (only http and https are used): "
                                "ftp://127.0.0.1/sk"));
        QVERIFY(m_server->NewRequests().empty());
    }

    void mainWindowChecksAtStartUpAndFromTheHelpMenu()
    {
        Publish("sk/version.txt", "1.0\nFaster lists\n");
        Publish("sk/pmsgs.txt", "msg-1\n0\nWelcome to the new server.\n");
        Publish("sk/latest.txt", "http://127.0.0.1:9/sitekeep-1.0/\n");
        const std::string config = m_settings.programDirectory;
        m_settings.startwithsm = 0;
        // Saved to the directory the window is built on, so it starts with these addresses.
        QVERIFY(m_settings.SaveSettings());

        ModalScript script;
        // Three popups: version and messages at start-up, then the version popup from the Help
        // menu.
        AnswerPopups(script, 3);
        {
            MainWindow window(config, config);
            QVERIFY(window.Initialise());
            window.show();
            // Start-up shows both pages and stores msg-1 in the window's own settings.
            QTRY_COMPARE_WITH_TIMEOUT(m_popups.size(), 2, 15000);
            QCOMPARE(window.Settings().lastmsgid, std::string("msg-1"));

            // The Help menu asks again whatever was seen.
            window.Menus()->Actions().checkForUpdate->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(m_popups.size(), 3, 15000);
            QCOMPARE(m_popups[2].title, QStringLiteral("Tarn Sitekeep Version Checker"));
            window.Menus()->Actions().downloadLatest->trigger();
            // The address from latest.txt passes the http check and is recorded by UrlOpener
            // without being opened.
            QTRY_COMPARE_WITH_TIMEOUT(UrlOpener::opened().size(), 1, 15000);
            QCOMPARE(UrlOpener::opened()[0], QUrl(QStringLiteral("http://127.0.0.1:9/sitekeep-1.0/")));
            window.close();
        }

        // The next start finds nothing due: nothing is fetched and nothing shown.
        m_server->NewRequests();
        MainWindow again(config, config);
        QVERIFY(again.Initialise());
        // msg-1 is read back by a new window, so the first window stored it under config.
        QCOMPARE(again.Settings().lastmsgid, std::string("msg-1"));
        QTest::qWait(300);
        QVERIFY(m_server->NewRequests().empty());
        QCOMPARE(m_popups.size(), 3);
    }

private:
    // Creates any missing directories and overwrites an earlier file of the same name; the QFile
    // writes and closes it when it goes out of scope.
    void Publish(const char* path, const QByteArray& content)
    {
        const QString file = m_www->filePath(QString::fromLatin1(path));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }

    // Starts one operation and waits until it has ended.
    void Run(const std::function<void()>& start)
    {
        // The spy is connected before start, so a finished signal emitted inside start itself is
        // still counted, and the wait happens only when nothing has arrived yet.
        QSignalSpy finished(m_checker.get(), &UpdateChecker::finished);
        start();
        if (finished.isEmpty())
            QVERIFY(finished.wait(15000));
    }

    // The next count text popups are read and closed.
    void AnswerPopups(ModalScript& script, int count)
    {
        // Each entry answers one PopupText window, in the order the popups appear.
        for (int i = 0; i < count; ++i) {
            script.Add("PopupText", [this](QWidget* popup) {
                m_popups.append({popup->windowTitle(), popup->findChild<QPlainTextEdit*>()->toPlainText()});
                // One at a time: a popup never hides another, even when the other page arrives meanwhile.
                QTest::qWait(200);
                const QWidgetList windows = QApplication::topLevelWidgets();
                // After 200 ms exactly one text popup is visible; a second page that arrived
                // meanwhile has to wait until this one is closed.
                QCOMPARE(std::count_if(windows.begin(), windows.end(),
                                       [](QWidget* w) { return w->inherits("PopupText") && w->isVisible(); }),
                         1);
                popup->close();
            });
        }
    }

    // An address on which nothing listens (a port taken and given back at once).
    static std::string ClosedPortUrl()
    {
        // Port 0 lets the system pick a free port. The server closes when the function returns, so
        // nothing listens on the port that is returned.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/sk";
    }

    // Parent widget handed to the checker.
    QWidget m_window;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_www;
    std::unique_ptr<HttpTestServer> m_server;
    // Declared before m_checker, so it is destroyed after the checker that works on it.
    AppSettings m_settings;
    std::unique_ptr<UpdateChecker> m_checker;
    QList<Popup> m_popups;
};

// QTEST_MAIN creates the application object that the widgets and popups need.
QTEST_MAIN(TestUpdateChecker)
#include "tst_UpdateChecker.moc"
