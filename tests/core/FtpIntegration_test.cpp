// The core against a real FTP server: pyftpdlib from the distribution, serving a temporary directory
// on loopback.
#include "net/FtpControl.h"
#include "net/ListingParser.h"
#include "net/LocalDateFormatter.h"
#include "store/AppSettings.h"
#include "store/AtomicFile.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/PyFtpServer.h"
#include "support/SampleSites.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::PyFtpServer;
using sitekeep::test::TempDir;

namespace {

class FtpIntegrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary stream is closed at the end of the statement, so the contents are on disk
        // before the server starts. The file uses LF line endings, which the ASCII download below
        // is expected to turn into CRLF.
        std::ofstream(m_root.File("readme.txt")) << "line one\nline two\n";
        std::ofstream(m_root.File("name with blanks.nfo")) << "nfo\n";
        std::filesystem::create_directory(m_root.File("Some.Release-GRP"));
        std::filesystem::create_directory(m_root.File("sub dir"));
        // The link target is relative. The listing must show it as "latest -> readme.txt" among
        // the three file entries.
        std::filesystem::create_symlink("readme.txt", m_root.File("latest"));
        // The server is started only after the tree is complete, serving the fresh temporary root
        // for this test alone.
        m_server = std::make_unique<PyFtpServer>(m_root.Path());
        // An ASSERT in SetUp stops the test here if no port came back, so no test body runs
        // against a missing server.
        ASSERT_GT(m_server->Port(), 0) << "pyftpdlib did not start";
        m_ftp.SetOwner(&m_settings);
        m_ftp.SetConsolePane(&m_console);
        m_ftp.SetBrowserPane(&m_browser);
        m_ftp.SetTimeouts(5s, 5s);
    }

    // Builds a loopback entry carrying the server's own user and password. The passive field is an
    // int, so the flag becomes 1 or 0.
    SiteEntry Site(bool passive) const
    {
        SiteEntry site =
            sitekeep::test::LoopbackSite("pyftpdlib", m_server->Port(), m_server->User(), m_server->Password());
        site.passive = passive ? 1 : 0;
        return site;
    }

    TempDir m_root;
    TempDir m_download;
    std::unique_ptr<PyFtpServer> m_server;
    AppSettings m_settings;
    CapturePane m_console;
    CapturePane m_browser;
    FtpControl m_ftp;
};

TEST_F(FtpIntegrationTest, LogsOnSendsARawCommandAndDisconnects)
{
    ASSERT_TRUE(m_ftp.Connect(Site(true))) << m_ftp.m_status;
    EXPECT_EQ(m_ftp.m_daemonType, sitekeep::Daemon::GlFtpd);
    EXPECT_NE(m_console.Text().find("230 "), std::string::npos) << m_console.Text();
    // The console shows the 230 logon reply but never the password that was sent.
    EXPECT_EQ(m_console.Text().find(m_server->Password()), std::string::npos);

    // FEAT answers with a multi-line 211 reply.
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("FEAT", true, false));
    // m_reply holds the whole multi-line reply starting with its "211-" first line, while m_status
    // holds only the closing "211 " line.
    EXPECT_EQ(m_ftp.m_reply.substr(0, 4), "211-");
    EXPECT_EQ(m_ftp.m_status.substr(0, 4), "211 ");
    EXPECT_TRUE(m_ftp.SendCommand("PWD", true, false));
    EXPECT_EQ(m_ftp.m_status.substr(0, 9), "257 \"/\" i");
    // A 5xx answer makes SendSiteCommand return false, and m_replyClass keeps the reply's first
    // digit.
    EXPECT_FALSE(m_ftp.SendSiteCommand("WHO", true, false)); // pyftpdlib knows no SITE WHO
    EXPECT_EQ(m_ftp.m_replyClass, 5);
    EXPECT_TRUE(m_ftp.m_connected); // a refused command leaves the connection as it was

    m_ftp.Disconnect();
    EXPECT_FALSE(m_ftp.m_connected);
    // After Disconnect, m_status keeps the server's 221 reply.
    EXPECT_EQ(m_ftp.m_status.substr(0, 3), "221");
}

TEST_F(FtpIntegrationTest, ListsAndRetrievesInBothModes)
{
    // Each mode gets its own Connect and Disconnect on the same fixture, so the second pass starts
    // from a closed connection.
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        ASSERT_TRUE(m_ftp.Connect(Site(passive))) << m_ftp.m_status;
        ASSERT_TRUE(m_ftp.ListDirectory(false)) << m_ftp.m_status;
        // Slot 0 of the name list is not one of the created entries. With two directories and
        // three files, m_entryCount is 1 + 2 + 3 = 6, the directories sit at 1 and 2, and the
        // files start at 3.
        EXPECT_EQ(m_ftp.m_firstFileIndex, 3);
        ASSERT_EQ(m_ftp.m_entryCount, 6) << m_ftp.m_listing;
        std::vector<std::string> dirs(m_ftp.m_listNames.begin() + 1, m_ftp.m_listNames.begin() + 3);
        std::vector<std::string> files(m_ftp.m_listNames.begin() + 3, m_ftp.m_listNames.end());
        // Both groups are sorted first, so the check does not depend on the server's listing
        // order.
        std::sort(dirs.begin(), dirs.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(dirs, (std::vector<std::string>{"Some.Release-GRP", "sub dir"}));
        EXPECT_EQ(files, (std::vector<std::string>{"latest -> readme.txt", "name with blanks.nfo", "readme.txt"}));
        // Everything was made just now: the listing shows a time of day, and the year is guessed right.
        std::string weekday, today;
        // For each listed entry, the first 8 characters of the date must match today's text. The
        // time field must equal the weekday text that LocalDateTexts gives for the current time.
        sitekeep::LocalDateTexts(static_cast<int64_t>(std::time(nullptr)), weekday, today);
        for (int i = 1; i < m_ftp.m_entryCount; ++i) {
            EXPECT_EQ(m_ftp.m_listDates[i].substr(0, 8), today.substr(0, 8)) << m_ftp.m_listing;
            EXPECT_EQ(m_ftp.m_listTimes[i], weekday);
        }

        // The true flag with a target directory writes the file under its base name into
        // m_download. The stored bytes carry CRLF where the source had LF.
        ASSERT_TRUE(m_ftp.RetrieveFile("/readme.txt", true, m_download.Path())) << m_ftp.m_status;
        std::string bytes;
        ASSERT_TRUE(sitekeep::ReadWholeFile(m_download.File("readme.txt"), bytes));
        EXPECT_EQ(bytes, "line one\r\nline two\r\n");
        // The name is relative and there is no target path, so the content lands in m_fileText
        // with its LF ending unchanged.
        ASSERT_TRUE(m_ftp.RetrieveFile("name with blanks.nfo", false, "")) << m_ftp.m_status;
        EXPECT_EQ(m_ftp.m_fileText, "nfo\n");
        EXPECT_FALSE(m_ftp.RetrieveFile("missing.txt", false, ""));
        EXPECT_EQ(m_ftp.m_status.substr(0, 3), "550");
        // A NOOP that succeeds after the failed 550 transfer shows the control replies are still
        // paired with their commands.
        EXPECT_TRUE(m_ftp.SendCommandUnrecorded("NOOP", false, false)); // still in step
        m_ftp.Disconnect();
    }
}

} // namespace
