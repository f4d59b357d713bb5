/*
 * Exercises FtpControl against ScriptedFtpServer scripts on loopback. Each script fixes the bytes
 * a server sends and the commands it expects; the test starts the server, connects, sends, and
 * checks the reply fields, the status text, the console and browser panes, the recorder and the
 * session clock. The fixture wires one connection to all of these, while Watched gives a test its
 * own connection with a loss counter. Cases cover reply framing, logon, send rules, lost
 * connections, timeouts, deadlines, stops and slow name look-ups.
 */
#include "clock/SessionClock.h"
#include "net/FtpControl.h"
#include "net/RecorderSink.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::ScriptedFtpServer;

namespace {

// Builds count empty CR LF lines; the cases below show that 64 such lines in a row are passed
// over, while 65 make the connection fail.
std::string RepeatedCrLf(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "\r\n";
    return bytes;
}

// Keeps every command handed to the recorder, in order, so a test can compare what was recorded
// with what the panes showed.
class Recorder : public RecorderSink
{
public:
    void RecordCommand(const std::string& command) override { m_commands.push_back(command); }
    std::vector<std::string> m_commands;
};

// Every site logs on as bob with password secret; ftpd picks the daemon type after logon, and a
// non-empty defPath makes the logon send CWD to it.
SiteEntry Site(int port, const std::string& ftpd = "glFTPD", const std::string& defPath = "")
{
    SiteEntry site = sitekeep::test::LoopbackSite("alpha", port, "bob", "secret");
    site.ftpd = ftpd;
    site.defPath = defPath;
    return site;
}

// A connection of a test's own, with a console pane, its session and a count of the losses reported.
struct Watched
{
    // Only a console pane, a session clock and a loss handler are set; the connect timeout is two
    // seconds and the inactivity timeout is the caller's.
    explicit Watched(std::chrono::milliseconds inactivityTimeout)
    {
        ftp.SetConsolePane(&console);
        ftp.SetSessionObserver(&session);
        ftp.SetLostHandler([this] { ++lost; });
        ftp.SetTimeouts(2s, inactivityTimeout);
    }

    CapturePane console;
    SessionClock session;
    FtpControl ftp;
    int lost = 0;
};

class FtpControlTest : public ::testing::Test
{
protected:
    // The fixture connection reports to every collaborator, with two seconds to connect and 400 ms
    // of inactivity allowed while a reply is awaited.
    void SetUp() override
    {
        m_ftp.SetOwner(&m_settings);
        m_ftp.SetConsolePane(&m_console);
        m_ftp.SetBrowserPane(&m_browser);
        m_ftp.SetRecorder(&m_recorder);
        m_ftp.SetTimeouts(2s, 400ms);
        m_ftp.SetSessionObserver(&m_session);
    }

    // Logs on to the server after its script has been written.
    bool ConnectTo(ScriptedFtpServer& server, const SiteEntry& site)
    {
        // The server must be started after its script is complete and before Connect, which waits
        // for its greeting.
        server.Start();
        return m_ftp.Connect(site);
    }

    AppSettings m_settings;
    CapturePane m_console;
    CapturePane m_browser;
    Recorder m_recorder;
    SessionClock m_session;
    FtpControl m_ftp;
};

TEST_F(FtpControlTest, RepliesAreFramedAsRfc959Says)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        size_t pieceSize;
        std::string reply;
        bool result;
        std::string status;
    };
    // Each case gives the raw bytes of a STAT reply and what must come out: CR LF becomes LF,
    // empty lines are dropped, and a reply that opens with "230-" ends only at a line beginning
    // "230 ", so other codes, a bare "230" and text lines inside it belong to the reply. A
    // pieceSize of 1 splits the bytes into single-byte sends.
    const Case cases[] = {
        {"multi-line", "230-Welcome\r\n230-\r\n230 Logged in.\r\n", 0, "230-Welcome\n230-\n230 Logged in.\n", true,
         "230 Logged in."},
        {"single line", "230 Logged in.\r\n", 0, "230 Logged in.\n", true, "230 Logged in."},
        {"three characters", "230\r\n", 0, "230\n", true, "230"},
        {"inner lines", "230-a\r\n220 x\r\n230\r\n231 y\r\n230 end\r\n", 0, "230-a\n220 x\n230\n231 y\n230 end\n", true,
         "230 end"},
        {"empty lines skipped", "200-a\r\n\r\n\r\n200 b\r\n", 0, "200-a\n200 b\n", true, "200 b"},
        {"bare LF", "200-a\n200 b\n", 0, "200-a\n200 b\n", true, "200 b"},
        {"one byte at a time", "211-Status\r\n x\r\n211 End\r\n", 1, "211-Status\n x\n211 End\n", true, "211 End"},
        {"code and dash alone", "211-\r\nSystem status\r\n211 End\r\n", 0, "211-\nSystem status\n211 End\n", true,
         "211 End"},
        {"text line with a blank in column four", "230-Welcome\r\nYou are user 3\r\n230 Logged in.\r\n", 0,
         "230-Welcome\nYou are user 3\n230 Logged in.\n", true, "230 Logged in."},
        {"class 5", "550-No\r\n550 such file\r\n", 0, "550-No\n550 such file\n", false, "550 such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("STAT").Send(c.bytes, c.pieceSize);
        FtpControl ftp;
        ftp.SetTimeouts(2s, 400ms);
        server.Start();
        ASSERT_TRUE(ftp.Connect(Site(server.Port())));
        // The two flags choose the console and browser panes for echoing; with both false nothing
        // is echoed. The result is false only for the class 5 reply.
        EXPECT_EQ(ftp.SendCommandUnrecorded("STAT", false, false), c.result);
        // Both reply fields hold the whole reply here, while m_status keeps only its last line.
        EXPECT_EQ(ftp.m_reply, c.reply);
        EXPECT_EQ(ftp.m_consoleReply, c.reply);
        EXPECT_EQ(ftp.m_status, c.status);
        // The class is the first digit of the reply: for "550-No" it is '5' - '0', so 5.
        EXPECT_EQ(ftp.m_replyClass, c.reply[0] - '0');
        EXPECT_TRUE(server.Finish()) << server.Report();
    }
}

TEST_F(FtpControlTest, BlankLinesBetweenRepliesArePassedOver)
{
    struct Case
    {
        const char* name;
        std::string first; // the reply to the first NOOP, with what follows it
        size_t pieceSize;
        std::string afterFirst; // sent a moment later, before the second NOOP
        std::string second;     // the reply to the second NOOP
    };
    // Blank lines after one reply, before the next, arriving while idle, and up to 64 in a row
    // must all be skipped without putting later replies out of step.
    const Case cases[] = {
        {"after a reply", "200 a\r\n\r\n", 0, "", "200 b\r\n"},
        {"before a reply", "200 a\r\n", 0, "", "\r\n\r\n200 b\r\n"},
        {"bare LF, one byte at a time", "200 a\n\n\n", 1, "", "\n200 b\n"},
        {"arriving while idle", "200 a\r\n", 0, "\r\n", "200 b\r\n"},
        {"as many as a slip makes", "200 a\r\n", 0, "", RepeatedCrLf(64) + "200 b\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("NOOP").Send(c.first, c.pieceSize);
        if (!c.afterFirst.empty())
            server.Pause(50ms).Send(c.afterFirst);
        server.Expect("NOOP").Send(c.second).Silence();
        Watched w(400ms);
        server.Start();
        ASSERT_TRUE(w.ftp.Connect(Site(server.Port())));
        EXPECT_TRUE(w.ftp.SendCommandUnrecorded("NOOP", true, false));
        EXPECT_EQ(w.ftp.m_status, "200 a");
        std::this_thread::sleep_for(150ms); // what follows the reply has arrived
        EXPECT_TRUE(w.ftp.SendCommandUnrecorded("NOOP", true, false));
        EXPECT_EQ(w.ftp.m_status, "200 b");
        EXPECT_EQ(w.ftp.m_consoleReply, "200 b\n");
        // Blank lines are neither a loss nor a reason to close.
        EXPECT_TRUE(w.ftp.m_connected);
        EXPECT_EQ(w.lost, 0);
        w.ftp.Disconnect();
        server.Finish();
    }
}

TEST_F(FtpControlTest, ALineThatIsNoReplyFailsAndClosesTheConnection)
{
    struct Case
    {
        const char* name;
        std::string line;
        std::string quoted; // as the failure line quotes it
    };
    // Each line is no reply: a code of other than three digits, letters in it, or 65 blank lines
    // in a row. The failure text escapes control characters as \x with two hex digits, cuts a long
    // line to its first 40 characters followed by "...", and quotes the blank-line case as an
    // empty line.
    const Case cases[] = {
        {"one digit", "2 OK", "\"2 OK\""},
        {"four digits", "2000 OK", "\"2000 OK\""},
        {"letters in the code", "2xx OK", "\"2xx OK\""},
        {"more blank lines than a slip makes", RepeatedCrLf(64), "\"\""}, // 65 with the line's own CR LF
        {"a letter in the third place only", "20x OK", "\"20x OK\""},
        {"control characters", "\x1b]0;owned\x07 200 OK", "\"\\x1b]0;owned\\x07 200 OK\""},
        {"long line", std::string(50, 'x'), "\"" + std::string(40, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        // The well-formed reply after the bad line must not pass for the reply to a later command.
        server.Logon("bob", "secret").Expect("NOOP").Send(c.line + "\r\n200 NOOP ok\r\n").Silence();
        Watched w(400ms);
        server.Start();
        ASSERT_TRUE(w.ftp.Connect(Site(server.Port())));
        // A bad line fails the command, closes the connection and reports one loss, with the
        // failure in the console under the failure role.
        EXPECT_FALSE(w.ftp.SendCommandUnrecorded("NOOP", true, false));
        EXPECT_FALSE(w.ftp.m_connected);
        EXPECT_EQ(w.ftp.m_status, "Not an FTP reply: " + c.quoted);
        EXPECT_EQ(w.console.m_entries.back().text, "Connection closed (not an FTP reply: " + c.quoted + ")\n");
        EXPECT_EQ(w.console.m_entries.back().role, PaneRole::Failure);
        EXPECT_EQ(w.lost, 1);
        // Once closed, the connection refuses sends, so the server's list ends at the NOOP.
        EXPECT_FALSE(w.ftp.SendCommandUnrecorded("NOOP", true, false));
        EXPECT_TRUE(server.Finish()) << server.Report(); // the client closed its end
        EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER bob", "PASS secret", "NOOP"}));
    }
}

TEST_F(FtpControlTest, SendOperationsNormaliseRecordAndEcho)
{
    // Recording on, so recorded and unrecorded variants can be told apart.
    m_settings.recording = 1;
    ScriptedFtpServer server;
    server.Logon("bob", "secret");
    server.Expect("SITE who").Reply("200 a");
    server.Expect("SITE nuke x 3").Reply("200 b");
    server.Expect("SITE WHO").Reply("200 c");
    server.Expect("SITE MSG bob visit our site today").Reply("200 d");
    server.Expect("CWD /x").Reply("250 e");
    server.Expect("NOOP").Reply("200 f");
    ASSERT_TRUE(ConnectTo(server, Site(server.Port())));
    // The logon lines are cleared so the pane holds only what the sends below add.
    m_console.Clear();

    // "site who" keeps its words under an upper-case prefix, "Site SITE nuke x 3" collapses its
    // repeated prefixes into one, "WHO" gains the prefix, the MSG text keeps the word site inside
    // it, and SendCommand adds no prefix.
    EXPECT_TRUE(m_ftp.SendSiteCommand("site who", true, false));
    EXPECT_TRUE(m_ftp.SendSiteCommand("Site SITE nuke x 3", false, true));
    EXPECT_TRUE(m_ftp.SendSiteCommandUnrecorded("WHO", false, false));
    EXPECT_TRUE(m_ftp.SendSiteCommandUnrecorded("SITE MSG bob visit our site today", false, false));
    EXPECT_TRUE(m_ftp.SendCommand("CWD /x", false, false));
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false));
    EXPECT_TRUE(server.Finish()) << server.Report();

    // Only SendSiteCommand and SendCommand reach the recorder; the two Unrecorded calls do not.
    EXPECT_EQ(m_recorder.m_commands, (std::vector<std::string>{"SITE who", "SITE nuke x 3", "CWD /x"}));
    // Only the first send asked for the console, giving one command line and one reply line; the
    // second asked for the browser only.
    ASSERT_EQ(m_console.m_entries.size(), 2u);
    EXPECT_EQ(m_console.m_entries[0].text, "SITE who\n");
    EXPECT_EQ(m_console.m_entries[0].role, PaneRole::Command);
    EXPECT_EQ(m_console.m_entries[1].text, "200 a\n");
    EXPECT_EQ(m_console.m_entries[1].role, PaneRole::Reply);
    EXPECT_EQ(m_browser.Text(), "SITE nuke x 3\n200 b\n");
    EXPECT_EQ(m_browser.m_entries[0].role, PaneRole::Command);
}

TEST_F(FtpControlTest, DebugFlagShowsEverythingInBothPanes)
{
    // With debug on, both panes get the command and each reply line though both flags below are
    // false.
    m_settings.debug = true;
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("SITE WHO").Send("200-x\r\n200 y\r\n");
    ASSERT_TRUE(ConnectTo(server, Site(server.Port())));
    m_console.Clear();
    EXPECT_TRUE(m_ftp.SendSiteCommandUnrecorded("WHO", false, false));
    EXPECT_EQ(m_console.Text(), "SITE WHO\n200-x\n200 y\n");
    EXPECT_EQ(m_browser.Text(), "SITE WHO\n200-x\n200 y\n");
    EXPECT_TRUE(server.Finish()) << server.Report();
}

TEST_F(FtpControlTest, SecretsAreMaskedInThePanesButRecordedInFull)
{
    m_settings.recording = 1;
    ScriptedFtpServer server;
    // The server must receive the new password in full.
    server.Logon("bob", "secret").Expect("SITE CHPASS amy n3w pass").Reply("200 Password changed.");
    ASSERT_TRUE(ConnectTo(server, Site(server.Port())));
    EXPECT_TRUE(m_ftp.SendSiteCommand("CHPASS amy n3w pass", true, true));
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(m_recorder.m_commands, (std::vector<std::string>{"SITE CHPASS amy n3w pass"}));
    EXPECT_EQ(m_console.m_entries.back().text, "200 Password changed.\n");
    for (const CapturePane* pane : {&m_console, &m_browser}) {
        EXPECT_EQ(pane->Text().find("n3w"), std::string::npos) << pane->Text();
        // In both panes everything after the user name is replaced by asterisks, and the new
        // password appears nowhere; the reply line is shown unmasked.
        EXPECT_NE(pane->Text().find("SITE CHPASS amy ********\n"), std::string::npos) << pane->Text();
    }
}

TEST_F(FtpControlTest, LogonShowsRepliesButNeverItsCommandsOrTheGreeting)
{
    m_settings.debug = true; // forces panes for the send operations only
    ScriptedFtpServer server;
    // The greeting spans two lines, 332 asks for an account, and ACCT is sent with an empty
    // account text.
    server.Reply("220-Hidden greeting").Reply("220 ready");
    server.Expect("USER bob").Reply("331 Password required");
    server.Expect("PASS secret").Reply("332 Need account");
    server.Expect("ACCT ").Reply("230 Logged in");
    server.Expect("CWD /site/incoming").Reply("250 CWD ok");
    ASSERT_TRUE(ConnectTo(server, Site(server.Port(), "glFTPD", "/site/incoming")));
    EXPECT_TRUE(server.Finish()) << server.Report();
    // The console gets the three logon replies but not USER, PASS, ACCT or the greeting; the CWD
    // to the default path is a send operation, so debug puts it and its reply in both panes.
    EXPECT_EQ(m_console.Text(),
              "331 Password required\n332 Need account\n230 Logged in\nCWD /site/incoming\n250 CWD ok\n");
    EXPECT_EQ(m_browser.Text(), "CWD /site/incoming\n250 CWD ok\n");
    EXPECT_TRUE(m_ftp.m_connected);
    EXPECT_EQ(m_ftp.m_siteName, "alpha");
    EXPECT_EQ(m_ftp.m_defaultPath, "/site/incoming");
    // A successful logon starts both the online and the idle counters.
    EXPECT_TRUE(m_session.m_onlineTime.IsRunning());
    EXPECT_TRUE(m_session.m_idleTime.IsRunning());
}

TEST_F(FtpControlTest, AccountAskedTwiceEndsTheLogon)
{
    ScriptedFtpServer server;
    // A second 332 after ACCT ends the logon as a failure.
    server.Reply("220 ready").Expect("USER bob").Reply("331 pw").Expect("PASS secret").Reply("332 acct");
    server.Expect("ACCT ").Reply("332 still no");
    EXPECT_FALSE(ConnectTo(server, Site(server.Port())));
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(m_ftp.m_status, "Unable to create socket");
    EXPECT_EQ(m_console.m_entries.back().text, "Unable to create socket\n");
    EXPECT_EQ(m_console.m_entries.back().role, PaneRole::Failure);
    EXPECT_TRUE(m_browser.m_entries.empty()); // failures are the console's
    EXPECT_FALSE(m_ftp.m_connected);
    // After a failed logon the site name returns to the text it has while not connected, the same
    // as after Disconnect.
    EXPECT_EQ(m_ftp.m_siteName, "Tarn Sitekeep ");
}

TEST_F(FtpControlTest, DaemonCodeComesFromTheExactFtpdText)
{
    struct Case
    {
        const char* ftpd;
        sitekeep::Daemon daemon; // after the logon; unknown texts keep the daemon of the previous one
    };
    m_settings.recording = 1;
    using sitekeep::Daemon;
    EXPECT_EQ(m_ftp.m_daemonType, Daemon::NotConnected);
    // The cases run in order on one connection and each expected daemon depends on the one before:
    // the lower-case text is unknown and keeps NotConnected, and the text with a trailing blank is
    // unknown and keeps IoFtpd, so matching is exact and case-sensitive.
    for (const Case& c :
         {Case{"glftpd", Daemon::NotConnected}, Case{"glFTPD", Daemon::GlFtpd}, Case{"RaidenFTPD", Daemon::RaidenFtpd},
          Case{"IOFTPD", Daemon::IoFtpd}, Case{"G6 ", Daemon::IoFtpd}, Case{"G6", Daemon::G6}}) {
        SCOPED_TRACE(c.ftpd);
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("QUIT").Reply("221 Bye");
        ASSERT_TRUE(ConnectTo(server, Site(server.Port(), c.ftpd)));
        EXPECT_EQ(m_ftp.m_daemonType, c.daemon);
        // Only the last daemon type turns recording off; the earlier ones leave it at 1.
        EXPECT_EQ(m_settings.recording, c.daemon == Daemon::G6 ? 0 : 1); // G6 switches recording off
        m_ftp.Disconnect();
        EXPECT_TRUE(server.Finish()) << server.Report();
    }
}

TEST_F(FtpControlTest, DisconnectQuitsClearsThePanesAndStopsTheCounters)
{
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("QUIT").Reply("221 Goodbye.");
    ASSERT_TRUE(ConnectTo(server, Site(server.Port())));
    m_ftp.Disconnect();
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_FALSE(m_ftp.m_connected);
    // The status takes the text of the QUIT reply.
    EXPECT_EQ(m_ftp.m_status, "221 Goodbye.");
    // Disconnect clears each pane once and stops the online counter at zero.
    EXPECT_EQ(m_console.m_clears, 1);
    EXPECT_EQ(m_browser.m_clears, 1);
    EXPECT_TRUE(m_console.m_entries.empty());
    EXPECT_EQ(m_ftp.m_siteName, "Tarn Sitekeep ");
    EXPECT_FALSE(m_session.m_onlineTime.IsRunning());
    EXPECT_EQ(m_session.m_onlineTime.Value(), 0);
    EXPECT_FALSE(m_ftp.SendCommand("NOOP", true, true)); // refused: not connected

    // A second Disconnect has nothing to do: no QUIT, no clearing.
    m_console.Append("kept\n", PaneRole::Reply);
    m_ftp.Disconnect();
    EXPECT_EQ(m_console.m_clears, 1);
    EXPECT_EQ(m_console.Text(), "kept\n");
    // QUIT stays the server's last command, so the second Disconnect sent nothing.
    EXPECT_EQ(server.Commands().back(), "QUIT");
}

TEST_F(FtpControlTest, UnreachableServerFailsWithTheConnectTexts)
{
    // The status is a fixed text, while the single console line gives the failure in brackets.
    EXPECT_FALSE(m_ftp.Connect(Site(sitekeep::test::ClosedPort())));
    EXPECT_EQ(m_ftp.m_status, "Unable to connect to server");
    ASSERT_EQ(m_console.m_entries.size(), 1u);
    EXPECT_EQ(m_console.m_entries[0].text, "Connection failed (Connection timed out)\n");
    EXPECT_EQ(m_console.m_entries[0].role, PaneRole::Failure);
    EXPECT_EQ(m_ftp.m_siteName, "Tarn Sitekeep ");

    // A port given as the text ftp rather than a number also fails, with the same status.
    SiteEntry badPort = Site(0);
    badPort.port = "ftp";
    EXPECT_FALSE(m_ftp.Connect(badPort));
    EXPECT_EQ(m_ftp.m_status, "Unable to connect to server");
}

TEST_F(FtpControlTest, GreetingThatIsNot2xxRefusesAndClosesTheChannel)
{
    ScriptedFtpServer server;
    // A 421 greeting is not 2xx: the status keeps it, the console shows the client's refusal text,
    // and no command is sent.
    server.Reply("421 Too many users").Silence();
    EXPECT_FALSE(ConnectTo(server, Site(server.Port())));
    EXPECT_EQ(m_ftp.m_status, "421 Too many users");
    EXPECT_EQ(m_console.Text(), "Connection failed (Connection refused)\n");
    // The channel is closed at once: the server sees the end of the connection, and nothing was sent.
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(FtpControlTest, RejectedLogonShowsTheReplyAndClosesTheChannel)
{
    ScriptedFtpServer server;
    server.Reply("220 ready").Expect("USER bob").Reply("331 pw").Expect("PASS secret").Reply("530 Login incorrect.");
    server.Silence();
    EXPECT_FALSE(ConnectTo(server, Site(server.Port())));
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(m_ftp.m_status, "530 Login incorrect.");
    // The console shows the two logon replies, never the greeting or the commands.
    EXPECT_EQ(m_console.Text(), "331 pw\n530 Login incorrect.\n");
    EXPECT_FALSE(m_ftp.m_connected);
}

TEST_F(FtpControlTest, AConnectionTheServerEndsIsLostAtOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedFtpServer&)> script; // after a NOOP answered 200
        // Whether SITE USERS reaches the server: in the first two cases the close is seen before
        // sending, so the command is never written.
        bool usersWritten;
        // An orderly close gives a fixed text; a reset gives the system's error in brackets.
        std::string reason;
    };
    const Case cases[] = {
        {"closed between two commands", [](ScriptedFtpServer& s) { s.CloseConnection(); }, false,
         "Connection closed by the server"},
        {"closed after a 421 of its own",
         [](ScriptedFtpServer& s) {
             s.Reply("421 Timeout (900 seconds): closing control connection.").CloseConnection();
         },
         false, "Connection closed by the server"},
        {"closed in the middle of a reply",
         [](ScriptedFtpServer& s) { s.Expect("SITE USERS").Send("200-first\r\n200-sec").CloseConnection(); }, true,
         "Connection closed by the server"},
        {"reset in the middle of a reply",
         [](ScriptedFtpServer& s) { s.Expect("SITE USERS").Send("200-first\r\n").Pause(50ms).ResetConnection(); }, true,
         "Connection lost (Connection reset by peer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("NOOP").Reply("200 NOOP ok");
        c.script(server);
        // With a two-second inactivity timeout, each case ends through the server's close or
        // reset, not a timeout.
        Watched w(2s);
        server.Start();
        ASSERT_TRUE(w.ftp.Connect(Site(server.Port())));
        ASSERT_TRUE(w.ftp.SendCommandUnrecorded("NOOP", true, false));
        std::this_thread::sleep_for(100ms); // the operator is idle a moment
        EXPECT_FALSE(w.ftp.SendSiteCommand("USERS", true, false));
        EXPECT_FALSE(w.ftp.m_connected);
        EXPECT_EQ(w.ftp.m_status, c.reason);
        EXPECT_EQ(w.console.m_entries.back().text, c.reason + "\n");
        EXPECT_EQ(w.console.m_entries.back().role, PaneRole::Failure);
        EXPECT_EQ(w.lost, 1);
        EXPECT_EQ(w.ftp.m_siteName, "Tarn Sitekeep ");
        EXPECT_FALSE(w.session.m_onlineTime.IsRunning());
        // Later commands are neither sent nor shown.
        EXPECT_FALSE(w.ftp.SendSiteCommand("WHO", true, false));
        std::vector<std::string> shown;
        for (const CapturePane::Entry& entry : w.console.m_entries)
            if (entry.role == PaneRole::Command)
                shown.push_back(entry.text);
        std::vector<std::string> expected{"NOOP\n"};
        if (c.usersWritten)
            expected.push_back("SITE USERS\n");
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(server.Finish()) << server.Report();
        // USER, PASS and NOOP, plus SITE USERS where it was written.
        EXPECT_EQ(server.Commands().size(), c.usersWritten ? 4u : 3u);
    }
}

TEST_F(FtpControlTest, AnIdleConnectionIsLookedAtBetweenCommands)
{
    ScriptedFtpServer server;
    // After logon the server pauses 300 ms, then sends its 421 and closes.
    server.Logon("bob", "secret").Pause(300ms);
    server.Reply("421 Timeout (900 seconds): closing control connection.").CloseConnection();
    Watched w(2s);
    server.Start();
    ASSERT_TRUE(w.ftp.Connect(Site(server.Port())));
    EXPECT_TRUE(w.ftp.PollIdle()); // nothing yet: nothing read, nothing written
    EXPECT_TRUE(w.ftp.m_connected);
    // Once the server has played its script, the 421 and the close wait to be read.
    EXPECT_TRUE(server.Finish()) << server.Report();
    // The idle poll reads the 421, shows it, adds the loss line, reports one loss and returns
    // false.
    EXPECT_FALSE(w.ftp.PollIdle());
    EXPECT_FALSE(w.ftp.m_connected);
    EXPECT_EQ(w.lost, 1);
    EXPECT_EQ(w.console.Text(), "331 Password required for bob.\n230 User bob logged in.\n"
                                "421 Timeout (900 seconds): closing control connection.\n"
                                "Connection closed by the server\n");
    // Polling sends nothing: the server saw only USER and PASS.
    EXPECT_EQ(server.Commands().size(), 2u);
    EXPECT_FALSE(w.ftp.PollIdle()); // not connected: nothing to look at
}

TEST_F(FtpControlTest, AServerThatIsNotReadySaysSo)
{
    // "120 Service ready in nnn minutes" first, the 220 later: the logon goes ahead.
    ScriptedFtpServer later;
    // A 120 reply makes the client keep waiting for the 220 instead of failing.
    later.Reply("120 Service ready in 1 minute").Pause(100ms).Logon("bob", "secret");
    ASSERT_TRUE(ConnectTo(later, Site(later.Port())));
    EXPECT_TRUE(later.Finish()) << later.Report();

    // The 220 never comes.
    ScriptedFtpServer never;
    never.Reply("120 Service ready in 5 minutes").Silence();
    never.Start();
    // The 400 ms inactivity timeout bounds the wait for the 220 that never comes.
    Watched w(400ms);
    EXPECT_FALSE(w.ftp.Connect(Site(never.Port())));
    // The status keeps the 120 text, and the failure line names a server that is not ready rather
    // than a refusal.
    EXPECT_EQ(w.ftp.m_status, "120 Service ready in 5 minutes");
    EXPECT_EQ(w.console.m_entries.back().text,
              "Connection failed (Server not ready: 120 Service ready in 5 minutes)\n");
    EXPECT_EQ(w.console.Text().find("Connection refused"), std::string::npos);
    EXPECT_TRUE(never.Commands().empty());
}

TEST_F(FtpControlTest, ALogonFieldThatCannotBeSentIsRefusedBeforeConnecting)
{
    struct Case
    {
        const char* name;
        std::function<void(SiteEntry&)> change;
        const char* status;
    };
    // Each field holds a CR, LF or zero byte; the status names the field and the kind of byte, and
    // is also written as a console line.
    const Case cases[] = {
        {"user", [](SiteEntry& s) { s.user = "bob\r\nSITE NUKE x"; }, "Not connected: the user contains a line break"},
        {"password", [](SiteEntry& s) { s.passw = "secret\nDELE x"; },
         "Not connected: the password contains a line break"},
        {"zero byte", [](SiteEntry& s) { s.passw = std::string("se\0cret", 7); },
         "Not connected: the password contains a zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.Logon("bob", "secret");
        server.Start();
        CapturePane console;
        FtpControl ftp;
        ftp.SetConsolePane(&console);
        SiteEntry site = Site(server.Port());
        c.change(site);
        EXPECT_FALSE(ftp.Connect(site));
        EXPECT_EQ(ftp.m_status, c.status);
        EXPECT_EQ(console.Text(), std::string(c.status) + "\n");
        // The refusal comes before any connection, so the server counts none.
        EXPECT_EQ(server.Connections(), 0);
        EXPECT_TRUE(server.Commands().empty());
    }
}

TEST_F(FtpControlTest, AnOperationEndsAtTheDeadlineOrWhenStopped)
{
    // The server trickles a reply that never ends, a line at a time: no wait reaches the timeout.
    std::string trickle;
    // 100 lines of 12 or 13 bytes make 1290 bytes; at 12 bytes every 30 ms that is 108 pieces,
    // about 3.2 s, past the 2 s bound checked below, while each gap stays far under the inactivity
    // timeout and 400 bytes a second is well above the trickle limit.
    for (int i = 0; i < 100; ++i)
        trickle += "200-line " + std::to_string(i) + "\r\n";
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "deadline");
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("SITE USERS").Send(trickle, 12, 30ms);
        Watched w(2s);
        server.Start();
        ASSERT_TRUE(w.ftp.Connect(Site(server.Port())));
        const auto start = std::chrono::steady_clock::now();
        if (stop) {
            // The observer is called while the reply is awaited; once 300 ms have passed it asks
            // for a stop.
            w.ftp.SetWaitObserver([&] {
                if (std::chrono::steady_clock::now() - start > 300ms)
                    w.ftp.RequestStop();
            });
        } else {
            // The deadline is an absolute time point, 300 ms from the start.
            w.ftp.SetDeadline(start + 300ms);
        }
        EXPECT_FALSE(w.ftp.SendSiteCommandUnrecorded("USERS", true, false));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        // Each bound has its own reason, shown as the status and as the last console line, and
        // both close the connection.
        const std::string reason = stop ? FtpConnection::kStopped : FtpConnection::kOutOfTime;
        EXPECT_EQ(w.ftp.m_status, reason);
        EXPECT_EQ(w.console.m_entries.back().text, reason + "\n");
        EXPECT_FALSE(w.ftp.m_connected);
        if (stop) {
            // The stop was for that command alone: the next logon runs.
            w.ftp.SetWaitObserver({});
            ScriptedFtpServer again;
            again.Logon("bob", "secret");
            again.Start();
            EXPECT_TRUE(w.ftp.Connect(Site(again.Port())));
        }
    }
}

TEST_F(FtpControlTest, SilentServerFailsWithinTheTimeoutAndDropsTheConnection)
{
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("SITE WHO").Send("200-Users online\r\n").Silence();
    ASSERT_TRUE(ConnectTo(server, Site(server.Port())));
    int ticks = 0;
    bool refused = false;
    // The observer runs on each tick of the wait, inside SendSiteCommand.
    m_ftp.SetWaitObserver([&] {
        ++ticks;
        // While the reply is awaited, any other send (the anti-idle timer, say) is refused at once.
        refused = !m_ftp.SendCommandUnrecorded("NOOP", false, false);
        EXPECT_TRUE(m_ftp.IsBusy());
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_ftp.SendSiteCommand("WHO", true, false));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, 5s); // the 400 ms inactivity timeout, not forever
    // At least three ticks fall within the 400 ms wait.
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(m_ftp.IsBusy());
    // The status is the generic network error, while the console names the missing reply.
    EXPECT_EQ(m_ftp.m_status, "Network error");
    EXPECT_FALSE(m_ftp.m_connected);
    EXPECT_EQ(m_ftp.m_siteName, "Tarn Sitekeep ");
    EXPECT_FALSE(m_session.m_onlineTime.IsRunning());
    EXPECT_EQ(m_console.m_entries.back().text, "Connection closed (no complete reply from server)\n");
    EXPECT_EQ(m_console.m_entries.back().role, PaneRole::Failure);
    EXPECT_TRUE(server.Finish()) << server.Report(); // the client closed its end
    // The NOOP tried from the observer never reached the server.
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER bob", "PASS secret", "SITE WHO"}));
}

TEST_F(FtpControlTest, CommandsThatWouldBreakTheStreamAreNotSent)
{
    m_settings.recording = 1;
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("NOOP").Reply("200 still in step");
    ASSERT_TRUE(ConnectTo(server, Site(server.Port())));
    m_console.Clear();
    // CR LF, bare LF and bare CR are each refused by both send operations, with the same status.
    for (const char* command : {"MSG bob hi\r\nDELE x", "WHO\n", "KICK\rx"}) {
        EXPECT_FALSE(m_ftp.SendSiteCommand(command, true, true));
        EXPECT_EQ(m_ftp.m_status, "Command not sent: it contains a line break");
        EXPECT_FALSE(m_ftp.SendCommand(command, true, true));
    }
    // What is left after the SITE prefixes are stripped is empty, repeated and mixed-case prefixes
    // included.
    for (const char* command : {"", "SITE ", "site Site SITE "}) {
        EXPECT_FALSE(m_ftp.SendSiteCommand(command, true, true));
        EXPECT_EQ(m_ftp.m_status, "Command not sent: it is empty");
    }
    EXPECT_FALSE(m_ftp.SendCommandUnrecorded("", true, true));
    EXPECT_TRUE(m_console.m_entries.empty());
    EXPECT_TRUE(m_recorder.m_commands.empty());
    // Nothing was written for the refused commands, so the server still answers this NOOP with the
    // reply meant for it.
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false));
    EXPECT_TRUE(server.Finish()) << server.Report();
}

TEST_F(FtpControlTest, OversizedRepliesAreAbandoned)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    std::string manyLines;
    // Each line is 1026 bytes, and the loop stops once the text is over kMaxReply plus a sixteenth
    // of it, so the reply overflows the limit by a clear margin.
    const std::string line = "200-" + std::string(1020, 'x') + "\r\n";
    while (manyLines.size() <= FtpConnection::kMaxReply + FtpConnection::kMaxReply / 16)
        manyLines += line;
    const Case cases[] = {
        {"line over 64 KiB", "200-" + std::string(64 * 1024, 'x') + "\r\n200 end\r\n"},
        {"reply over 64 MiB", manyLines + "200 end\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("SITE USERS").Send(c.bytes);
        CapturePane console;
        FtpControl ftp;
        ftp.SetConsolePane(&console);
        // Two seconds both ways, so the size limit, not a timeout, ends each case.
        ftp.SetTimeouts(2s, 2s);
        server.Start();
        ASSERT_TRUE(ftp.Connect(Site(server.Port())));
        EXPECT_FALSE(ftp.SendSiteCommandUnrecorded("USERS", false, false));
        // Both oversize cases end like a silent server: network error status, closed connection,
        // and the same console line.
        EXPECT_EQ(ftp.m_status, "Network error");
        EXPECT_FALSE(ftp.m_connected);
        EXPECT_EQ(console.m_entries.back().text, "Connection closed (no complete reply from server)\n");
    }
}

TEST_F(FtpControlTest, NothingIsSentWhileNotConnected)
{
    EXPECT_FALSE(m_ftp.SendSiteCommand("WHO", true, true));
    EXPECT_FALSE(m_ftp.SendSiteCommandUnrecorded("WHO", true, true));
    EXPECT_FALSE(m_ftp.SendCommand("NOOP", true, true));
    EXPECT_FALSE(m_ftp.SendCommandUnrecorded("NOOP", true, true));
    // Refused sends while not connected leave the status empty and write nothing.
    EXPECT_EQ(m_ftp.m_status, "");
    EXPECT_TRUE(m_console.m_entries.empty());
    m_ftp.Disconnect();
    // Disconnect with no connection does not clear the panes.
    EXPECT_EQ(m_console.m_clears, 0);
}

// A name server that takes its time: the look-up of a site's host name is bounded by the connect
// timeout, the deadline (--max-time) and a stop from the wait observer all the same.
std::atomic<int> g_slowLookups{0};

// Ignores the host name, sleeps 1.5 s and then resolves the loopback address with the given
// service, so every look-up succeeds but late; the counter shows how many are still asleep.
int SlowResolver(const char*, const char* service, const addrinfo* hints, addrinfo** result)
{
    ++g_slowLookups;
    std::this_thread::sleep_for(1500ms);
    const int rc = ::getaddrinfo("127.0.0.1", service, hints, result);
    --g_slowLookups;
    return rc;
}

TEST(FtpLookup, ASlowNameLookUpIsAbandoned)
{
    struct Case
    {
        const char* name;
        std::function<void(FtpControl&)> bound;
        std::string failure;
    };
    // Each bound is 300 ms, so Connect must give up well before the 1.5 s look-up returns; the
    // check allows up to 1200 ms.
    const Case cases[] = {
        {"connect timeout", [](FtpControl& ftp) { ftp.SetTimeouts(300ms, 5s); }, FtpConnection::kConnectTimedOut},
        {"deadline", [](FtpControl& ftp) { ftp.SetDeadline(std::chrono::steady_clock::now() + 300ms); },
         FtpConnection::kOutOfTime},
        {"stop",
         [](FtpControl& ftp) {
             const auto at = std::chrono::steady_clock::now() + 300ms;
             // The observer is held by ftp itself, so capturing ftp by reference stays valid for
             // each call.
             ftp.SetWaitObserver([&ftp, at] {
                 if (std::chrono::steady_clock::now() >= at)
                     ftp.RequestStop();
             });
         },
         FtpConnection::kStopped},
    };
    // The resolver is replaced for the whole loop and set back to nullptr after it.
    sitekeep::SetNameResolver(&SlowResolver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server; // never reached
        CapturePane console;
        FtpControl ftp;
        ftp.SetConsolePane(&console);
        ftp.SetTimeouts(5s, 5s);
        c.bound(ftp);
        SiteEntry site = sitekeep::test::DemoSite("slow", server.Port());
        // The host is a name, not an address, so Connect has to go through the resolver.
        site.ip = "slow.sitekeep.test";
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(ftp.Connect(site));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1200ms);
        // Only failure-role lines are compared, and each bound has its own failure text.
        EXPECT_EQ(console.Text(PaneRole::Failure), c.failure + "\n");
        // The look-up was abandoned before any connection was opened.
        EXPECT_EQ(server.Connections(), 0);
    }
    sitekeep::SetNameResolver(nullptr);
    // The abandoned look-ups end on their own; wait for them, so none outlives the test.
    for (int i = 0; i < 100 && g_slowLookups > 0; ++i)
        std::this_thread::sleep_for(50ms);
    // A look-up decrements the counter just before it returns, so a short extra sleep lets its
    // thread finish.
    std::this_thread::sleep_for(50ms);
}

// Each byte comes before the inactivity timeout, but far slower than 64 bytes a second: the reply
// and the data connection count as timed out once the timeout has passed at that speed.
TEST_F(FtpControlTest, AReplyOrDataThatTricklesTimesOut)
{
    // 75 bytes at one byte every 50 ms is 20 bytes a second, far below 64, and each gap is under
    // the 1 s inactivity timeout, so only the rate check can end the wait; the test expects that
    // within 3 s rather than the 3.75 s the whole reply would take.
    const std::string reply = "200-" + std::string(60, 'x') + "\r\n200 end\r\n";
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("NOOP").Send(reply, 1, 50ms).Silence();
    Watched w(1s);
    server.Start();
    ASSERT_TRUE(w.ftp.Connect(Site(server.Port())));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(w.ftp.SendCommandUnrecorded("NOOP", true, false));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(w.ftp.m_connected);
    EXPECT_EQ(w.ftp.m_status, FtpConnection::kNetworkError);
    // The console gives the too-slow text, while the status is the generic network error.
    EXPECT_EQ(w.console.m_entries.back().text, std::string(FtpConnection::kTooSlow) + "\n");

    ScriptedFtpServer data;
    data.Logon("bob", "secret").Passive().Expect("LIST -al").Reply("150 ok");
    // 200 data bytes, two every 50 ms, are 40 bytes a second, also below 64; the data end is set
    // so the client gives up first.
    data.SendData(std::string(200, 'x'), 2, 50ms, ScriptedFtpServer::DataEnd::ClientGivesUp).Reply("226 ok");
    Watched d(1s);
    data.Start();
    SiteEntry site = Site(data.Port());
    site.passive = 1;
    ASSERT_TRUE(d.ftp.Connect(site));
    // The listing fails through its data connection alone.
    EXPECT_FALSE(d.ftp.ListDirectory(false));
    EXPECT_TRUE(d.ftp.m_dataConnectionFailed);
    EXPECT_EQ(d.ftp.m_status, DataTransfer::kNetworkError);
    // A slow data connection leaves the control connection up; only the flag and the status record
    // the failure.
    EXPECT_TRUE(d.ftp.m_connected);
    EXPECT_TRUE(data.Finish(10s)) << data.Report();
}

} // namespace
