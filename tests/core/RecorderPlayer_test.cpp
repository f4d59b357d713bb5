/*
 * Tests RecorderPlayer against ScriptedFtpServer instances on the loopback interface. For each
 * site it logs on, sends every playable command as a SITE command and ends with QUIT, and it turns
 * failures into outcomes and failure lines. The fixture's Play walks the sites over one
 * FtpBatchControl, calling PlaySite for each with a shared PlayProgress. It records every call to
 * the step hook and every FailureLine. SetUp must attach the batch to the settings and the pane
 * before any Play.
 */
#include "commands/RecorderPlayer.h"
#include "net/FtpBatchControl.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "store/SiteStore.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using sitekeep::test::ScriptedFtpServer;

namespace {

using Outcome = PlayedSite::Outcome;

// One snapshot of PlayProgress taken at a step-hook call; the defaulted == lets whole sequences be
// compared.
struct Step
{
    int site, siteCount, command, commandCount;
    std::string name;
    bool operator==(const Step&) const = default;
};

class RecorderPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_batch.SetOwner(&m_settings);
        m_batch.SetPane(&m_pane);
        m_batch.SetTimeouts(2s, 400ms);
    }

    SiteEntry Site(const std::string& name, int port) { return sitekeep::test::LoopbackSite(name, port, "amy", "pw"); }

    // Plays and records every step and the red lines; stopAt (site, command) answers false there.
    PlayReport Play(const std::vector<SiteEntry>& sites, const std::vector<std::string>& commands,
                    std::pair<int, int> stopAt = {0, 0})
    {
        RecorderPlayer::Hooks hooks;
        // The hook answers false only when (site, command) equals stopAt. Sites count from 1, so
        // the default {0, 0} never stops play.
        hooks.step = [&](const PlayProgress& p) {
            m_steps.push_back({p.site, p.siteCount, p.command, p.commandCount, p.siteName});
            return std::pair{p.site, p.command} != stopAt;
        };
        // One site after the other on the one connection, as ParallelPlay does with one worker.
        const std::vector<std::string> playable = RecorderPlayer::PlayableCommands(commands);
        PlayReport report;
        PlayProgress progress;
        progress.siteCount = static_cast<int>(sites.size());
        progress.commandCount = static_cast<int>(playable.size());
        for (const SiteEntry& site : sites) {
            // Raised before PlaySite, so the first site is numbered 1.
            ++progress.site;
            progress.siteName = site.name;
            const PlayedSite played = RecorderPlayer(m_batch).PlaySite(site, playable, progress, hooks);
            m_lines.push_back(played.FailureLine());
            report.sites.push_back(played);
            // A Stopped outcome ends the loop, so later sites are never logged on.
            if (played.outcome == Outcome::Stopped) {
                report.stopped = true;
                break;
            }
        }
        return report;
    }

    AppSettings m_settings;
    sitekeep::test::CapturePane m_pane;
    FtpBatchControl m_batch;
    std::vector<Step> m_steps;
    std::vector<std::string> m_lines;
};

TEST_F(RecorderPlayerTest, EachSiteGetsItsOwnLogonTheCommandsOnceAsSiteCommandsAndQuit)
{
    ScriptedFtpServer alpha, beta;
    for (ScriptedFtpServer* s : {&alpha, &beta}) {
        s->Logon("amy", "pw").Expect("SITE WHO").Reply("200 Nobody");
        s->Expect("SITE CHGRP bob staff").Reply("550 No such group").Expect("QUIT").Reply("221 Bye");
        s->Start();
    }
    // A recorded command carries its "SITE " already; empty and single-blank commands are skipped.
    PlayReport report = Play({Site("alpha", alpha.Port()), Site("beta", beta.Port())},
                             {"SITE WHO", "", " ", "site SITE CHGRP bob staff"});
    EXPECT_TRUE(alpha.Finish()) << alpha.Report();
    EXPECT_TRUE(beta.Finish()) << beta.Report();
    ASSERT_EQ(report.sites.size(), 2u);
    EXPECT_EQ(report.sites[0].outcome, Outcome::Played);
    EXPECT_EQ(report.sites[1].failedReplies, 1);
    EXPECT_FALSE(report.stopped);
    // For each site the hook runs once with command 0 and then once for each of the commandCount
    // commands, so two commands give three steps per site.
    EXPECT_EQ(m_steps, (std::vector<Step>{{1, 2, 0, 2, "alpha"},
                                          {1, 2, 1, 2, "alpha"},
                                          {1, 2, 2, 2, "alpha"},
                                          {2, 2, 0, 2, "beta"},
                                          {2, 2, 1, 2, "beta"},
                                          {2, 2, 2, 2, "beta"}}));
    // A refused command is said in red with the site's count and the server's words.
    EXPECT_EQ(m_lines, (std::vector<std::string>{"alpha: 1 of 2 commands refused (last: 550 No such group)",
                                                 "beta: 1 of 2 commands refused (last: 550 No such group)"}));
    EXPECT_EQ(report.RefusedCommands(), 2);
    EXPECT_EQ(report.PlayedSites(), 2);
    // Besides the failure line, the pane shows each refusal prefixed with the site's name.
    EXPECT_NE(m_pane.Text().find("beta: 550 No such group\n"), std::string::npos) << m_pane.Text();
}

TEST_F(RecorderPlayerTest, SitesLeftEarlyAreSaidAndPlayGoesOn)
{
    ScriptedFtpServer refusing, breaking, last;
    // A refused logon counts as Unreachable, just like a closed port. A connection that closes
    // after logon counts as Lost.
    refusing.Reply("220 Hi").Expect("USER amy").Reply("530 Not you").Silence();
    breaking.Logon("amy", "pw").Expect("SITE WHO").CloseConnection();
    last.Logon("amy", "pw").Expect("SITE WHO").Reply("200 Nobody").Expect("SITE USERS").Reply("500 Unknown");
    last.Expect("QUIT").Reply("221 Bye");
    for (ScriptedFtpServer* s : {&refusing, &breaking, &last})
        s->Start();

    PlayReport report = Play({Site("gone", sitekeep::test::ClosedPort()), Site("refusing", refusing.Port()),
                              Site("breaking", breaking.Port()), Site("last", last.Port())},
                             {"WHO", "USERS"});
    EXPECT_TRUE(last.Finish()) << last.Report();
    ASSERT_EQ(report.sites.size(), 4u);
    EXPECT_EQ(report.sites[0].outcome, Outcome::Unreachable);
    EXPECT_EQ(report.sites[1].outcome, Outcome::Unreachable);
    EXPECT_EQ(report.sites[2].outcome, Outcome::Lost);
    EXPECT_EQ(report.sites[3].outcome, Outcome::Played);
    EXPECT_EQ(report.sites[3].failedReplies, 1);
    EXPECT_EQ(m_lines[0], "gone: not played, could not log on (Unable to connect to server)");
    EXPECT_EQ(m_lines[1], "refusing: not played, could not log on (530 Not you)");
    EXPECT_EQ(m_lines[2], "breaking: play broke off, the connection was lost (Connection closed by the server)");
    EXPECT_EQ(m_lines[3], "last: 1 of 2 commands refused (last: 500 Unknown)");
}

// The server echoes the password in its refusal; the failure line must keep the reply's text but
// hide the password.
TEST_F(RecorderPlayerTest, ARefusalThatQuotesThePasswordDoesNotShowIt)
{
    ScriptedFtpServer server;
    server.Logon("amy", "pw").Expect("SITE CHPASS bob s3cret").Reply("550 CHPASS bob s3cret: not allowed");
    server.Expect("QUIT").Reply("221 Bye").Start();
    const PlayReport report = Play({Site("alpha", server.Port())}, {"SITE CHPASS bob s3cret"});
    EXPECT_TRUE(server.Finish()) << server.Report();
    ASSERT_EQ(report.sites.size(), 1u);
    EXPECT_EQ(report.sites[0].failedReplies, 1);
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].find("s3cret"), std::string::npos) << m_lines[0];
    EXPECT_NE(m_lines[0].find("550 CHPASS bob "), std::string::npos) << m_lines[0];
}

TEST_F(RecorderPlayerTest, StopIsReadBetweenTwoCommandsAndLogsOff)
{
    ScriptedFtpServer alpha;
    alpha.Logon("amy", "pw").Expect("SITE WHO").Reply("200 Nobody").Expect("QUIT").Reply("221 Bye");
    alpha.Start();
    ScriptedFtpServer beta; // never reached
    beta.Start();
    PlayReport report =
        Play({Site("alpha", alpha.Port()), Site("beta", beta.Port())}, {"WHO", "USERS", "GROUPS"}, {1, 2});
    EXPECT_TRUE(alpha.Finish()) << alpha.Report();
    EXPECT_TRUE(report.stopped);
    ASSERT_EQ(report.sites.size(), 1u);
    EXPECT_EQ(report.sites[0].outcome, Outcome::Stopped);
    EXPECT_EQ(m_lines, (std::vector<std::string>{"alpha: play stopped"}));
    // After the stop the player has logged off, so the batch connection is closed.
    EXPECT_FALSE(m_batch.m_connected);
}

TEST(RecorderPlayer, SitesByIdsSkipsIdsThatNameNoSite)
{
    sitekeep::test::TempDir dir;
    SiteStore store(dir.Path());
    store.AddSite(sitekeep::test::DemoSite("first", 21));
    store.AddSite(sitekeep::test::DemoSite("second", 21));
    const int32_t second = store.GetSiteByIndex(1).id;
    // Sites come back in the order of the ids given, and 999, which names no site, is skipped.
    std::vector<SiteEntry> sites = RecorderPlayer::SitesByIds(store, {second, 999, store.GetSiteByIndex(0).id});
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].name, "second");
    EXPECT_EQ(sites[1].name, "first");
}

} // namespace
