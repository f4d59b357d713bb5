/*
 * Drives FtpBatchControl through logons to scripted loopback servers and checks what it writes to
 * a capture pane. Before each test the fixture points the batch at its own settings and pane. Each
 * test then connects, sends SITE commands and disconnects, and compares the pane's lines and roles
 * with what the settings should let through. Failed connects must appear as failure lines in the
 * client's own words.
 */
#include "net/FtpBatchControl.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::ScriptedFtpServer;

namespace {

// The password is "pw-" plus the user, the pair each server's Logon script expects, so amy logs on
// with pw-amy.
SiteEntry Site(const std::string& name, int port, const std::string& user)
{
    return sitekeep::test::LoopbackSite(name, port, user, "pw-" + user);
}

class FtpBatchControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_batch.SetOwner(&m_settings);
        m_batch.SetPane(&m_pane);
        // Two seconds to connect and 400 ms of inactivity while a reply is awaited, which keeps
        // the failing cases short.
        m_batch.SetTimeouts(2s, 400ms);
    }

    AppSettings m_settings;
    CapturePane m_pane;
    FtpBatchControl m_batch;
};

TEST_F(FtpBatchControlTest, TwoSitesEachWithTheirOwnLogonAndPrefix)
{
    ScriptedFtpServer alpha;
    ScriptedFtpServer beta;
    // Alpha sends a two-line reply as raw bytes and beta a single class 5 line, so one loop covers
    // both outcomes.
    alpha.Logon("amy", "pw-amy").Expect("SITE CHGRP bob staff").Send("200-Added bob to staff\r\n200 Done\r\n");
    alpha.Expect("QUIT").Reply("221 Bye");
    beta.Logon("ben", "pw-ben").Expect("SITE CHGRP bob staff").Reply("550 No such group");
    beta.Expect("QUIT").Reply("221 See you");
    alpha.Start();
    beta.Start();

    for (ScriptedFtpServer* server : {&alpha, &beta}) {
        const bool isAlpha = server == &alpha;
        ASSERT_TRUE(m_batch.Connect(Site(isAlpha ? "alpha" : "beta", server->Port(), isAlpha ? "amy" : "ben")));
        // The lower-case prefix goes out as "SITE", and the call returns true only for alpha's
        // 200, false for beta's 550.
        EXPECT_EQ(m_batch.SendSiteCommand("site CHGRP bob staff", true, true), isAlpha);
        m_batch.Disconnect();
        EXPECT_FALSE(m_batch.m_connected);
        EXPECT_TRUE(server->Finish()) << server->Report();
    }
    // Server lines carry the site name and a colon, the echoed command does not, and no greeting
    // or logon command appears.
    EXPECT_EQ(m_pane.Text(), "alpha: 331 Password required for amy.\n"
                             "alpha: 230 User amy logged in.\n"
                             "SITE CHGRP bob staff\n"
                             "alpha: 200-Added bob to staff\n"
                             "alpha: 200 Done\n"
                             "alpha: 221 Bye\n"
                             "beta: 331 Password required for ben.\n"
                             "beta: 230 User ben logged in.\n"
                             "SITE CHGRP bob staff\n"
                             "beta: 550 No such group\n"
                             "beta: 221 See you\n");
    EXPECT_EQ(m_pane.m_entries[2].role, PaneRole::Command);
    EXPECT_EQ(m_pane.m_entries[3].role, PaneRole::Reply);
}

TEST_F(FtpBatchControlTest, WelcomeAndQuitRepliesFollowTheSettings)
{
    // With both settings at zero, neither the logon replies nor the QUIT reply reach the pane.
    m_settings.recorderWelcome = 0;
    m_settings.recorderQuit = 0;
    ScriptedFtpServer server;
    server.Logon("amy", "pw-amy").Expect("SITE WHO").Reply("200 Nobody").Expect("QUIT");
    server.Start();
    ASSERT_TRUE(m_batch.Connect(Site("alpha", server.Port(), "amy")));
    EXPECT_TRUE(m_batch.SendSiteCommand("WHO", false, false));
    EXPECT_TRUE(m_pane.m_entries.empty()); // neither welcome nor the unshown command
    m_batch.Disconnect();                  // the QUIT reply is not even awaited
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_TRUE(m_pane.m_entries.empty());

    m_settings.debug = true; // forces the echo as on the main connection
    ScriptedFtpServer second;
    second.Logon("amy", "pw-amy").Expect("SITE WHO").Reply("200 Nobody");
    second.Start();
    ASSERT_TRUE(m_batch.Connect(Site("beta", second.Port(), "amy")));
    EXPECT_TRUE(m_batch.SendSiteCommand("WHO", false, false));
    // Debug shows the command and its reply though both show flags are false, while the logon
    // replies stay hidden because recorderWelcome is still zero.
    EXPECT_EQ(m_pane.Text(), "SITE WHO\nbeta: 200 Nobody\n");
}

TEST_F(FtpBatchControlTest, FailedConnectsShowTheirRedLines)
{
    ScriptedFtpServer refusing;
    refusing.Reply("530 Not now").Silence();
    refusing.Start();
    EXPECT_FALSE(m_batch.Connect(Site("alpha", refusing.Port(), "amy")));
    // The pane gets the client's refusal text, not the server's 530 line.
    EXPECT_EQ(m_pane.Text(), "Connection failed (Connection refused)\n");
    EXPECT_EQ(m_pane.m_entries.back().role, PaneRole::Failure);
    EXPECT_TRUE(refusing.Finish()) << refusing.Report(); // channel closed at once
    EXPECT_FALSE(m_batch.SendSiteCommand("WHO", true, true));

    m_pane.Clear();
    // A port with nothing listening ends in the timed-out text, and the status names the failure
    // to connect.
    EXPECT_FALSE(m_batch.Connect(Site("beta", sitekeep::test::ClosedPort(), "amy")));
    EXPECT_EQ(m_batch.m_status, "Unable to connect to server");
    EXPECT_EQ(m_pane.Text(), "Connection failed (Connection timed out)\n");
}

} // namespace
