/*
 * Runs FtpControl's listing and download calls against a ScriptedFtpServer on loopback. The
 * server's script of expected commands, replies and data-connection behaviour is written first,
 * and Connect then logs on. Each test calls ListDirectory, RetrieveFile or SaveFile and checks the
 * parsed listing columns, the file written into a TempDir, m_status, and what the console and
 * browser CapturePanes recorded. Finish and Report confirm that the server's script ran to its
 * end. Failure cases also check that the control connection stays in step with the server, that
 * earlier listing columns survive, and that no download or temporary file is left behind.
 */
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "store/AtomicFile.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::ScriptedFtpServer;
using sitekeep::test::TempDir;

namespace {

// A port on loopback where nothing listens.
int ClosedPort()
{
    // The port is read while the probe server exists and returned after the probe is destroyed, so
    // the refused-connection case relies on nothing taking that port in between.
    ScriptedFtpServer probe;
    return probe.Port();
}

// The process may write files of at most this many bytes while it lives, so a write past it fails as
// on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered and the hard limit stays as found, so the destructor can
    // raise it again. SIGXFSZ is ignored because its default action ends the process; ignored, a
    // write past the limit fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write instead of the signal
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so a write in between cannot raise SIGXFSZ while
    // the default action is back in place.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Each instance owns one change to process-wide state, and a copy would restore it twice.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The whole soft and hard pair as found, written back unchanged on destruction.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A total line followed by four entries: the '.' directory, a file whose name has a space, a
// directory, and a symbolic link. The listing test expects '.' to appear as '..', and expects the
// total line to produce no entry.
const char* const kListing = "total 3\r\n"
                             "drwxr-xr-x   2 ftp      ftp          4096 Jan 10  2021 .\r\n"
                             "-rw-r--r--   1 ftp      ftp           120 Jan 10  2021 read me.txt\r\n"
                             "drwxr-xr-x   2 ftp      ftp          4096 Feb  3  2022 pub\r\n"
                             "lrwxrwxrwx   1 ftp      ftp             3 Feb  3  2022 latest -> pub\r\n";

class DataTransferTest : public ::testing::Test
{
protected:
    // Every test shares this wiring. The 400 ms second timeout is shorter than the 600 ms pause in
    // the active-mode 'late' case, so the listener gives up before the server replies.
    void SetUp() override
    {
        m_ftp.SetOwner(&m_settings);
        m_ftp.SetConsolePane(&m_console);
        m_ftp.SetBrowserPane(&m_browser);
        m_ftp.SetTimeouts(2s, 400ms);
    }

    // Logs on in the given mode after the script (which follows the logon) has been written.
    void Connect(ScriptedFtpServer& server, bool passive)
    {
        // The script must already be complete, because it starts being served here. Each test's
        // script begins with Logon, since Connect logs on at once.
        server.Start();
        SiteEntry site = sitekeep::test::LoopbackSite("alpha", server.Port(), "bob", "secret");
        // The site entry stores the mode as 1 or 0, not as a bool.
        site.passive = passive ? 1 : 0;
        ASSERT_TRUE(m_ftp.Connect(site));
        // Clearing both panes after the logon leaves only the transfer's own lines for the checks.
        m_console.Clear();
        m_browser.Clear();
    }

    // A failed read adds a non-fatal failure naming the path, so the comparison that follows fails
    // with context.
    static std::string FileText(const std::string& path)
    {
        std::string bytes;
        EXPECT_TRUE(sitekeep::ReadWholeFile(path, bytes)) << path;
        return bytes;
    }

    // The names in the download directory, sorted.
    std::vector<std::string> Entries() const
    {
        // Only the top level of the download directory is listed, so a leftover temporary file
        // shows up as an extra name.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    AppSettings m_settings;
    CapturePane m_console;
    CapturePane m_browser;
    FtpControl m_ftp;
    TempDir m_dir;
};

TEST_F(DataTransferTest, PassiveListingArrivingInSmallPieces)
{
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Passive().Expect("LIST -al").Reply("150 Opening ASCII mode data connection");
    // The listing goes out seven bytes at a time, so its lines reach the client split across reads
    // and must be joined before parsing.
    server.SendData(kListing, 7).Reply("226 Transfer complete.");
    Connect(server, true);
    ASSERT_TRUE(m_ftp.ListDirectory(true)) << m_ftp.m_status;
    EXPECT_TRUE(server.Finish()) << server.Report();

    // The raw text is kept byte for byte, CR LF and the total line included.
    EXPECT_EQ(m_ftp.m_listing, kListing);
    // Directories come before files, '.' is shown as '..', the total line is no entry, and a link
    // keeps its arrow and target in the name.
    EXPECT_EQ(m_ftp.m_listNames, (std::vector<std::string>{"..", "pub", "read me.txt", "latest -> pub"}));
    // '..' gets an empty size, while every other entry keeps its size column as text.
    EXPECT_EQ(m_ftp.m_listSizes, (std::vector<std::string>{"", "4096", "120", "3"}));
    // Files start after the two directories, '..' and 'pub'.
    EXPECT_EQ(m_ftp.m_firstFileIndex, 2);
    EXPECT_EQ(m_ftp.m_entryCount, 4);
    EXPECT_EQ(m_ftp.m_status, "226 Transfer complete.");
    // The order of the exchange, and the panes: PASV and the replies shown, LIST itself never echoed.
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER bob", "PASS secret", "PASV", "LIST -al"}));
    // The browser pane begins with the PASV command itself, not with a reply.
    EXPECT_EQ(m_browser.Text().substr(0, 5), "PASV\n");
    EXPECT_NE(m_browser.Text().find("150 Opening"), std::string::npos);
    EXPECT_EQ(m_browser.Text().find("LIST"), std::string::npos);
    // With true passed to ListDirectory the console records exactly what the browser pane does;
    // the tests that pass false expect an empty console.
    EXPECT_EQ(m_console.Text(), m_browser.Text());
}

TEST_F(DataTransferTest, PassiveInsideAddressIsReplacedByTheControlPeer)
{
    // A server behind NAT announces its private address; the data connection goes to the peer instead.
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Passive("10,0,0,5").Expect("LIST -al").Reply("150 Here it comes");
    server.SendData(kListing).Reply("226 Done");
    Connect(server, true);
    EXPECT_TRUE(m_ftp.ListDirectory(false)) << m_ftp.m_status;
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(m_ftp.m_entryCount, 4);
    EXPECT_TRUE(m_console.m_entries.empty());
}

TEST_F(DataTransferTest, ActiveDataFromAnotherAddressIsTakenAndNamed)
{
    // A site reached through a bouncer: the data connection comes from the real site (another
    // loopback address here), not from the control peer.
    ScriptedFtpServer server;
    // Active mode: the script expects a PORT command, and ActivePort later gives the port it
    // named.
    server.Logon("bob", "secret").Active();
    server.Expect("LIST -al").Reply("150 Opening data connection");
    // Runs at this point in the script, after the 150 reply, acting as the site that opens the
    // data connection.
    server.Call([&] {
        // The listener is on the control connection's own address, not on every local one.
        int stranger = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in elsewhere{};
        elsewhere.sin_family = AF_INET;
        elsewhere.sin_port = htons(static_cast<uint16_t>(server.ActivePort()));
        ::inet_pton(AF_INET, "127.0.0.3", &elsewhere.sin_addr);
        if (::connect(stranger, reinterpret_cast<sockaddr*>(&elsewhere), sizeof elsewhere) == 0)
            ADD_FAILURE() << "the PORT listener took a connection to 127.0.0.3";
        ::close(stranger);
        int site = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(server.ActivePort()));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        const std::string listing = kListing;
        // The chain stops at the first failing call, and the listing must be sent whole in one
        // send.
        if (::bind(site, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(site, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
            ::send(site, listing.data(), listing.size(), 0) != static_cast<ssize_t>(listing.size()))
            ADD_FAILURE() << "the site could not send its data";
        ::close(site);
    });
    server.Reply("226 Done");
    Connect(server, false);
    ASSERT_TRUE(m_ftp.ListDirectory(false)) << m_ftp.m_status;
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(m_ftp.m_entryCount, 4);
    // The browser pane names both the data connection's source and the control peer when they
    // differ.
    EXPECT_NE(m_browser.Text().find("Data connection from 127.0.0.2 (the server is 127.0.0.1)\n"), std::string::npos)
        << m_browser.Text();
    const std::vector<std::string> commands = server.Commands();
    ASSERT_EQ(commands.size(), 4u);
    // The PORT address is the control connection's local address, 127,0,0,1; only its port bytes
    // vary.
    EXPECT_EQ(commands[2].substr(0, 15), "PORT 127,0,0,1,");
    EXPECT_EQ(commands[3], "LIST -al");

    // From the control peer itself nothing is said.
    ScriptedFtpServer direct;
    // Here the server's own data connection comes from the control peer itself.
    direct.Logon("bob", "secret").Active().Expect("LIST -al").Reply("150 Here").SendData(kListing).Reply("226 Done");
    Connect(direct, false);
    ASSERT_TRUE(m_ftp.ListDirectory(false)) << m_ftp.m_status;
    EXPECT_TRUE(direct.Finish()) << direct.Report();
    // Connect cleared the browser pane, so this search covers only the second transfer.
    EXPECT_EQ(m_browser.Text().find("Data connection from"), std::string::npos);
}

TEST_F(DataTransferTest, ATransferEndsWhenItsControlConnectionIsLost)
{
    // The server drops the control connection while the data connection trickles on: the transfer
    // ends at once instead of waiting for data that no reply can confirm.
    ScriptedFtpServer server;
    // The server closes the control connection right after the 150 reply.
    server.Logon("bob", "secret").Passive().Expect("LIST -al").Reply("150 ok").CloseConnection();
    // One byte per second would take minutes for the whole listing. ClientGivesUp has the server
    // expect the client to drop the data connection first.
    server.SendData(kListing, 1, 1s, ScriptedFtpServer::DataEnd::ClientGivesUp);
    // The second timeout is raised to 10 s, so ending in under 4 s shows that the lost control
    // connection ended the transfer, not the inactivity timeout.
    m_ftp.SetTimeouts(2s, 10s);
    Connect(server, true);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_ftp.ListDirectory(false));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_FALSE(m_ftp.m_connected);
    EXPECT_TRUE(m_ftp.m_dataConnectionFailed);
    // A longer wait, since the server's data side only ends once it sees the client give up.
    EXPECT_TRUE(server.Finish(15s)) << server.Report();

    // In active mode the wait for the server's data connection ends the same way.
    ScriptedFtpServer active;
    active.Logon("bob", "secret").Active().Expect("LIST -al").Reply("150 ok").CloseConnection();
    // The 10 s timeout set above still applies to this same FtpControl. The server never connects
    // to the PORT listener, so only the closed control connection can end the wait quickly.
    Connect(active, false);
    const auto waited = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_ftp.ListDirectory(false));
    EXPECT_LT(std::chrono::steady_clock::now() - waited, 4s);
    EXPECT_FALSE(m_ftp.m_connected);
    EXPECT_TRUE(active.Finish()) << active.Report();
}

TEST_F(DataTransferTest, RetrieveToFileUsesTheLastNameComponentAndCrLf)
{
    // RetrieveFile writes text with CR LF line ends; SaveFile keeps every byte (an archive stays whole).
    struct Case
    {
        bool passive;
        bool save;
        std::string written;
    };
    // Each LF gains a CR before it, whether or not one is already there: "two\r\n" becomes
    // "two\r\r\n".
    const std::string sent = "one\ntwo\r\nthree\n";
    // The file that each download replaces keeps its permission bits.
    ASSERT_TRUE(sitekeep::WriteFileAtomically(m_dir.File("notes.txt"), "old", 0640));
    for (const Case& c : {Case{true, false, "one\r\ntwo\r\r\nthree\r\n"},
                          Case{false, false, "one\r\ntwo\r\r\nthree\r\n"}, Case{true, true, sent}}) {
        SCOPED_TRACE(std::string(c.passive ? "passive" : "active") + (c.save ? ", saved" : ", retrieved"));
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("TYPE I").Reply("200 Type set to I.");
        c.passive ? server.Passive() : server.Active();
        // The remote path is sent as given. Only its last component, notes.txt, names the local
        // file.
        server.Expect("RETR /pub/../notes.txt").Reply("150 Opening BINARY mode data connection");
        // Four-byte pieces 2 ms apart split "\r\n" and line ends across reads.
        server.SendData(sent, 4, 2ms).Reply("226 Transfer complete.");
        server.Expect("QUIT").Reply("221 Bye");
        Connect(server, c.passive);
        const bool done = c.save ? m_ftp.SaveFile("/pub/../notes.txt", m_dir.Path())
                                 : m_ftp.RetrieveFile("/pub/../notes.txt", true, m_dir.Path());
        ASSERT_TRUE(done) << m_ftp.m_status;
        EXPECT_EQ(FileText(m_dir.File("notes.txt")), c.written);
        EXPECT_EQ(std::filesystem::status(m_dir.File("notes.txt")).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read);
        // When writing to a file, nothing is kept in m_fileText.
        EXPECT_TRUE(m_ftp.m_fileText.empty());
        // Connect cleared the pane, so the first line recorded is this download's TYPE I.
        EXPECT_EQ(m_browser.Text().substr(0, 7), "TYPE I\n");
        EXPECT_TRUE(m_console.m_entries.empty());
        // Disconnect sends the QUIT the script expects before Finish checks the script.
        m_ftp.Disconnect();
        EXPECT_TRUE(server.Finish()) << server.Report();
    }
}

TEST_F(DataTransferTest, BytesAreKeptAsTheyArriveZeroBytesToo)
{
    const std::string zero("abc\0def\nghi\n", 12);
    const std::string full(4096, 'x');
    std::string fullLines = full;
    // Indices 99, 199 and so on up to 3999 become LF: 40 line ends, so the file version grows by
    // 40 CRs.
    for (size_t i = 99; i < fullLines.size(); i += 100)
        fullLines[i] = '\n';
    // A listing line with a zero byte in its name, split by the network right at that byte.
    const std::string listing = std::string("-rw-r--r-- 1 ftp ftp 5 Jan 10  2021 odd\0name\r\n", 47);
    ScriptedFtpServer server;
    server.Logon("bob", "secret");
    server.Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR zero").Reply("150 ok");
    server.SendData(zero, 8, 200ms).Reply("226 ok");
    server.Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR zero.txt").Reply("150 ok");
    server.SendData(zero, 5, 100ms).Reply("226 ok");
    server.Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR full").Reply("150 ok");
    server.SendData(full).Reply("226 ok");
    server.Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR full.txt").Reply("150 ok");
    server.SendData(fullLines).Reply("226 ok");
    server.Passive().Expect("LIST -al").Reply("150 ok").SendData(listing, 40, 100ms).Reply("226 ok");
    Connect(server, true);

    // With false and an empty directory, the bytes stay in m_fileText: the zero byte is kept and
    // no CR is added.
    ASSERT_TRUE(m_ftp.RetrieveFile("zero", false, ""));
    EXPECT_EQ(m_ftp.m_fileText, zero);
    ASSERT_TRUE(m_ftp.RetrieveFile("zero.txt", true, m_dir.Path()));
    // The 12 bytes gain two CRs, one for each LF, and the zero byte is written as it is.
    EXPECT_EQ(FileText(m_dir.File("zero.txt")), std::string("abc\0def\r\nghi\r\n", 14));
    ASSERT_TRUE(m_ftp.RetrieveFile("full", false, ""));
    // All 4096 bytes arrive without a single line end and are kept whole.
    EXPECT_EQ(m_ftp.m_fileText, full);
    ASSERT_TRUE(m_ftp.RetrieveFile("full.txt", true, m_dir.Path()));
    std::string expected;
    // No LF in fullLines has a CR before it, so each becomes CR LF.
    for (char c : fullLines)
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(FileText(m_dir.File("full.txt")), expected);

    ASSERT_TRUE(m_ftp.ListDirectory(false)) << m_ftp.m_status;
    // '..' plus the one file.
    ASSERT_EQ(m_ftp.m_entryCount, 2);
    // The name keeps its zero byte, which arrived split across two reads.
    EXPECT_EQ(m_ftp.m_listNames[1], std::string("odd\0name", 8));
    // Shown, but no name with a zero byte goes back to the server or onto the disk.
    for (bool toFile : {false, true}) {
        // The name can be shown but is refused before any command is sent or any file is opened.
        EXPECT_FALSE(m_ftp.RetrieveFile(std::string(m_ftp.m_listNames[1]), toFile, m_dir.Path()));
        EXPECT_EQ(m_ftp.m_status, "Command not sent: it contains a zero byte");
    }
    EXPECT_TRUE(server.Finish()) << server.Report();
    // No RETR was sent, so the last command the server saw is still the LIST.
    EXPECT_EQ(server.Commands().back(), "LIST -al");
}

TEST_F(DataTransferTest, RefusedOrFailedTransfersReportWhy)
{
    ScriptedFtpServer server;
    server.Logon("bob", "secret");
    // The file does not exist.
    server.Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR missing.txt").Reply("550 missing.txt: No such file");
    // The transfer breaks off.
    server.Passive()
        .Expect("LIST -al")
        .Reply("150 ok")
        .SendData("drwx")
        .Reply("426 Connection closed; transfer aborted");
    // The local disk is full: the final reply is still read, so the next command is answered in step.
    server.Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR full").Reply("150 ok");
    // With the limit at 3 bytes, this download cannot be written even before any CR is added.
    server.SendData("data\n").Reply("226 ok");
    // PORT: the server never connects; the listener gives up after the inactivity timeout.
    server.Expect("TYPE I").Reply("200 ok").Active().Expect("RETR late").Reply("150 ok").Pause(600ms);
    server.Reply("425 Can't open data connection.");
    server.Expect("NOOP").Reply("200 in step");
    // A 227 reply with no address ends the script, so no LIST may follow it.
    server.Expect("PASV").Reply("227 no address here");
    Connect(server, true);

    // The server's refusal becomes the status text as it stands.
    EXPECT_FALSE(m_ftp.RetrieveFile("missing.txt", true, m_dir.Path()));
    EXPECT_EQ(m_ftp.m_status, "550 missing.txt: No such file");
    EXPECT_EQ(Entries(), std::vector<std::string>{}) << "no file, not even a temporary one";

    // A copy of the columns from before, so the check below can show they were not replaced.
    const sitekeep::TextColumn namesBefore = m_ftp.m_listNames;
    EXPECT_FALSE(m_ftp.ListDirectory(false));
    EXPECT_EQ(m_ftp.m_status, "426 Connection closed; transfer aborted");
    // The partial bytes are kept as raw text, but no columns are built from them.
    EXPECT_EQ(m_ftp.m_listing, "drwx");
    EXPECT_EQ(m_ftp.m_listNames, namesBefore);

    {
        // The limit is lifted when this scope ends, before the checks below write or read
        // anything.
        FileSizeLimit diskFull(3);
        EXPECT_FALSE(m_ftp.RetrieveFile("full", true, m_dir.Path()));
    }
    EXPECT_EQ(m_ftp.m_status, "File error");
    EXPECT_EQ(Entries(), std::vector<std::string>{});

    // Switched directly on the object for the next transfer, with no new logon.
    m_ftp.m_passive = false;
    EXPECT_FALSE(m_ftp.RetrieveFile("late", false, ""));
    // The listener timed out, yet the connection stays up.
    EXPECT_EQ(m_ftp.m_status, "Network error");
    EXPECT_TRUE(m_ftp.m_connected);
    // Answered with "200 in step" only if the 425 reply was read first.
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false));

    m_ftp.m_passive = true;
    EXPECT_FALSE(m_ftp.ListDirectory(false));
    EXPECT_EQ(m_ftp.m_status, "227 no address here");
    EXPECT_TRUE(server.Finish()) << server.Report();
}

TEST_F(DataTransferTest, ADataConnectionThatFailsFailsTheTransfer)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedFtpServer&)> script;
    };
    const int closed = ClosedPort();
    // PASV sends the port as its high byte and then its low byte. For example, port 40000 is sent
    // as 156,64, because 156 × 256 + 64 = 40000.
    const std::string refused = "227 Entering Passive Mode (127,0,0,1," + std::to_string(closed / 256) + "," +
                                std::to_string(closed % 256) + ")";
    const Case cases[] = {
        // The server says 226 all the same: no listing arrived, so there is none to show.
        {"refused",
         [&](ScriptedFtpServer& s) {
             // The script expects LIST and answers 150 and then 226. The NOOP later in the script
             // matches only if the client read both replies.
             s.Expect("PASV").Reply(refused).Expect("LIST -al").Reply("150 ok").Reply("226 ok");
         }},
        // Nothing can be reached on port 0, so the listing is not even asked for.
        {"port 0", [](ScriptedFtpServer& s) { s.Expect("PASV").Reply("227 Entering Passive Mode (127,0,0,1,0,0)"); }},
        {"reset before its end",
         [](ScriptedFtpServer& s) {
             s.Passive().Expect("LIST -al").Reply("150 ok");
             // The data connection is reset before its end, yet the server reports 226.
             s.SendData(kListing, 0, 0ms, ScriptedFtpServer::DataEnd::Reset).Reply("226 ok");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.Logon("bob", "secret");
        c.script(server);
        server.Expect("NOOP").Reply("200 in step");
        Connect(server, true);
        const sitekeep::TextColumn namesBefore = m_ftp.m_listNames;
        EXPECT_FALSE(m_ftp.ListDirectory(false));
        // Every case reports the same status, keeps the earlier columns and keeps the connection.
        EXPECT_EQ(m_ftp.m_status, "Network error");
        EXPECT_EQ(m_ftp.m_listNames, namesBefore);
        EXPECT_TRUE(m_ftp.m_connected);
        EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false));
        EXPECT_TRUE(server.Finish()) << server.Report();
        // Each case uses a fresh server, so the control connection is dropped before the next
        // logon.
        m_ftp.Disconnect();
    }
}

TEST_F(DataTransferTest, AFailedDownloadLeavesTheExistingFileAlone)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedFtpServer&)> script; // after "RETR notes.txt"
        bool ok;
    };
    const Case cases[] = {
        {"refused", [](ScriptedFtpServer& s) { s.Reply("550 notes.txt: Permission denied"); }, false},
        {"cut off",
         [](ScriptedFtpServer& s) {
             s.Reply("150 ok").SendData("new text, cut", 0, 0ms, ScriptedFtpServer::DataEnd::Reset).Reply("226 ok");
         },
         false},
        {"aborted", [](ScriptedFtpServer& s) { s.Reply("150 ok").SendData("new te").Reply("426 aborted"); }, false},
        {"downloaded", [](ScriptedFtpServer& s) { s.Reply("150 ok").SendData("new\n").Reply("226 ok"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the same old contents, with CR LF already in place.
        ASSERT_TRUE(sitekeep::WriteFileAtomically(m_dir.File("notes.txt"), "old\r\n", 0644));
        ScriptedFtpServer server;
        server.Logon("bob", "secret").Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR notes.txt");
        c.script(server);
        Connect(server, true);
        EXPECT_EQ(m_ftp.RetrieveFile("notes.txt", true, m_dir.Path()), c.ok) << m_ftp.m_status;
        // On success "new\n" is written with CR LF, replacing the old text in full.
        EXPECT_EQ(FileText(m_dir.File("notes.txt")), c.ok ? "new\r\n" : "old\r\n");
        // Only the original name remains, whether the download succeeded or failed.
        EXPECT_EQ(Entries(), std::vector<std::string>{"notes.txt"}) << "the temporary file is gone";
        EXPECT_TRUE(server.Finish()) << server.Report();
        m_ftp.Disconnect();
    }
}

TEST_F(DataTransferTest, AControlConnectionClosedAfterThePreliminaryReplyIsLost)
{
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Passive().Expect("LIST -al").Reply("150 Here it comes").CloseConnection();
    Connect(server, true);
    // With true passed, the console records the loss, so its last entry can be checked below.
    EXPECT_FALSE(m_ftp.ListDirectory(true));
    EXPECT_FALSE(m_ftp.m_connected);
    EXPECT_EQ(m_ftp.m_status, "Connection closed by the server");
    EXPECT_EQ(m_console.m_entries.back().text, "Connection closed by the server\n");
    // The loss is recorded in the console as a failure, not as an ordinary line.
    EXPECT_EQ(m_console.m_entries.back().role, PaneRole::Failure);
    EXPECT_TRUE(server.Finish()) << server.Report();
}

TEST_F(DataTransferTest, AListingPast64MiBIsAbandoned)
{
    // The control connection stays in step.
    ScriptedFtpServer large;
    large.Logon("bob", "secret").Passive().Expect("LIST -al").Reply("150 ok");
    // One byte past the limit, sent in 1 MiB pieces. The data is all blank lines, so the limit
    // counts raw bytes, not entries. ClientGivesUp expects the client to stop reading.
    large.SendData(std::string(DataTransfer::kMaxText + 1, '\n'), 1 << 20, 0ms,
                   ScriptedFtpServer::DataEnd::ClientGivesUp);
    // After the client abandons the listing, it must still read the 426, or the NOOP reply would
    // be out of step.
    large.Reply("426 Connection closed; transfer aborted").Expect("NOOP").Reply("200 in step");
    Connect(large, true);
    const sitekeep::TextColumn namesBefore = m_ftp.m_listNames;
    EXPECT_FALSE(m_ftp.ListDirectory(false));
    EXPECT_EQ(m_ftp.m_status, "Listing abandoned: it is larger than 64 MiB");
    EXPECT_EQ(m_ftp.m_listNames, namesBefore);
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false));
    EXPECT_TRUE(large.Finish()) << large.Report();
}

TEST_F(DataTransferTest, BlankLinesAreNoEntries)
{
    // However many there are: they take no room in the columns.
    std::string blank(8 << 20, '\n');
    blank += "-rw-r--r-- 1 ftp ftp 5 Jan 10  2021 kept.txt\n";
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Passive().Expect("LIST -al").Reply("150 ok").SendData(blank, 1 << 20).Reply("226 ok");
    Connect(server, true);
    ASSERT_TRUE(m_ftp.ListDirectory(false)) << m_ftp.m_status;
    // '..' leads the names even though this listing has no '.' line, and none of the blank lines
    // adds a name.
    EXPECT_EQ(m_ftp.m_listNames, (std::vector<std::string>{"..", "kept.txt"}));
    EXPECT_TRUE(server.Finish()) << server.Report();
}

TEST_F(DataTransferTest, NamesThatCannotBeSentAreRefusedBeforeAnything)
{
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("NOOP").Reply("200 nothing else came");
    Connect(server, true);
    // CR LF or a bare LF would let the name carry a second command, DELE, on the same line; a zero
    // byte cannot be sent either.
    const std::string names[] = {"a.txt\r\nDELE b.txt", "a.txt\nDELE b.txt", std::string("a\0b.txt", 7)};
    for (const std::string& name : names) {
        for (bool toFile : {false, true}) {
            EXPECT_FALSE(m_ftp.RetrieveFile(name, toFile, m_dir.Path()));
            // Both checks, rfind at position 0 and the prefix compared to 0, test for this prefix;
            // the rest of the status names the character found.
            EXPECT_EQ(m_ftp.m_status.rfind("Command not sent: it contains", 0), 0u) << m_ftp.m_status;
        }
    }
    // The NOOP is the only command the server sees after the logon.
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false));
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(Entries(), std::vector<std::string>{});
    // Not even the refused command line is shown in the browser pane.
    EXPECT_TRUE(m_browser.m_entries.empty());
}

TEST_F(DataTransferTest, NothingIsSentOrLeftBehindWhenNotConnected)
{
    // With no connection, every call fails and no file is created.
    EXPECT_FALSE(m_ftp.ListDirectory(true));
    EXPECT_FALSE(m_ftp.RetrieveFile("x.txt", true, m_dir.Path()));
    EXPECT_EQ(Entries(), std::vector<std::string>{});
    // Even without a connection, '..' as the local name gives the local-file status.
    EXPECT_FALSE(m_ftp.RetrieveFile("..", true, m_dir.Path()));
    EXPECT_EQ(m_ftp.m_status, "Unable to open file on local machine");
    // A destination directory that does not exist gives the same status.
    EXPECT_FALSE(m_ftp.RetrieveFile("x.txt", true, m_dir.File("no-such-dir/")));
    EXPECT_EQ(m_ftp.m_status, "Unable to open file on local machine");
    EXPECT_TRUE(m_console.m_entries.empty());
    EXPECT_TRUE(m_browser.m_entries.empty());
}

} // namespace
