// The core against a real FTP server: pyftpdlib from the distribution, serving a temporary directory
// on loopback.
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/PyFtpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
        std::ofstream(m_root.File("readme.txt")) << "line one\nline two\n";
        m_server = std::make_unique<PyFtpServer>(m_root.Path());
        ASSERT_GT(m_server->Port(), 0) << "pyftpdlib did not start";
        m_ftp.SetOwner(&m_settings);
        m_ftp.SetConsolePane(&m_console);
        m_ftp.SetBrowserPane(&m_browser);
        m_ftp.SetTimeouts(5s, 5s);
    }

    SiteEntry Site(bool passive) const
    {
        SiteEntry site;
        site.name = "pyftpdlib";
        site.ip = "127.0.0.1";
        site.port = std::to_string(m_server->Port());
        site.user = m_server->User();
        site.passw = m_server->Password();
        site.ftpd = "glFTPD";
        site.passive = passive ? 1 : 0;
        return site;
    }

    TempDir m_root;
    std::unique_ptr<PyFtpServer> m_server;
    AppSettings m_settings;
    CapturePane m_console;
    CapturePane m_browser;
    CFtpControl m_ftp;
};

TEST_F(FtpIntegrationTest, LogsOnSendsARawCommandAndDisconnects)
{
    ASSERT_TRUE(m_ftp.Connect(Site(true))) << m_ftp.m_status;
    EXPECT_EQ(m_ftp.m_daemonType, CFtpControl::kGlFtpd);
    EXPECT_NE(m_console.Text().find("230 "), std::string::npos) << m_console.Text();
    EXPECT_EQ(m_console.Text().find(m_server->Password()), std::string::npos);

    // FEAT answers with a multi-line 211 reply.
    EXPECT_TRUE(m_ftp.SendCommandUnrecorded("FEAT", true, false));
    EXPECT_EQ(m_ftp.m_reply.substr(0, 4), "211-");
    EXPECT_EQ(m_ftp.m_status.substr(0, 4), "211 ");
    EXPECT_TRUE(m_ftp.SendCommand("PWD", true, false));
    EXPECT_EQ(m_ftp.m_status.substr(0, 9), "257 \"/\" i");
    EXPECT_FALSE(m_ftp.SendSiteCommand("WHO", true, false)); // pyftpdlib knows no SITE WHO
    EXPECT_EQ(m_ftp.m_replyClass, 5);
    EXPECT_TRUE(m_ftp.m_connected); // a refused command leaves the connection as it was

    m_ftp.Disconnect();
    EXPECT_FALSE(m_ftp.m_connected);
    EXPECT_EQ(m_ftp.m_status.substr(0, 3), "221");
}

} // namespace
