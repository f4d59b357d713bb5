/*
 * Runs one list of site commands against several FTP sites at once and checks the results, with
 * each site served by its own scripted loopback server. The fixture starts a play with a parallel
 * limit and timeouts, and its hooks record three things: each site's state texts in order, the
 * order in which sites end, and how often the finished hook fires. The play tests check the
 * concurrency limit, the report's order, that each site keeps to its own pane, that an unreachable
 * site does not block the others, and how Stop differs from Abandon. Smaller tests cover state
 * texts, shared pane lines, the worker pool, and resolving passwords before a play begins.
 */
#include "commands/ParallelPlay.h"
#include "commands/SitePasswords.h"
#include "commands/SiteWorkers.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

using namespace std::chrono_literals;
using sitekeep::test::ScriptedFtpServer;
using Phase = SitePlayState::Phase;
using Outcome = PlayedSite::Outcome;

namespace {

// Runs a play to its end, keeping each site's states in order and each site's pane apart.
class ParallelPlayTest : public ::testing::Test
{
protected:
    // Every site logs on with the same user and password, which is what each scripted server's
    // Logon expects.
    SiteEntry Site(const std::string& name, int port) { return sitekeep::test::LoopbackSite(name, port, "amy", "pw"); }

    void Start(const std::vector<SiteEntry>& sites, const std::vector<std::string>& commands, int parallel,
               std::chrono::milliseconds timeout = 2s)
    {
        // Sized before the play starts, because the state hook indexes m_states by site from
        // worker threads as soon as Start returns.
        m_states.assign(sites.size(), {});
        m_panes.clear();
        for (size_t i = 0; i < sites.size(); ++i)
            m_panes.push_back(std::make_unique<sitekeep::test::CapturePane>());
        ParallelPlay::Options options;
        options.parallel = parallel;
        // One value sets both the connect and the inactivity timeout, so a silent server is given
        // up after this long.
        options.connectTimeout = options.inactivityTimeout = timeout;
        ParallelPlay::Hooks hooks;
        // Each site gets its own pane by index, so a test can later check that no other site's
        // lines reached it.
        hooks.pane = [this](size_t site) { return m_panes[site].get(); };
        // Runs on worker threads, hence the lock; only the state's text is kept, and a site joins
        // m_endOrder when its state reports that it ended.
        hooks.state = [this](size_t site, const SitePlayState& state) {
            std::lock_guard lock(m_mutex);
            m_states[site].push_back(state.Text());
            if (state.Ended())
                m_endOrder.push_back(site);
        };
        // Atomic because it may fire off the test thread; the tests expect one call per play, not
        // one per site.
        hooks.finished = [this] { ++m_finished; };
        m_play.Start(sites, commands, options, hooks);
    }

    // Blocking form of Start: it waits for every site to end and then returns the report.
    PlayReport Play(const std::vector<SiteEntry>& sites, const std::vector<std::string>& commands, int parallel,
                    std::chrono::milliseconds timeout = 2s)
    {
        Start(sites, commands, parallel, timeout);
        m_play.Wait();
        return m_play.Report();
    }

    // Guards m_states and m_endOrder, which the hooks write while the test thread may be polling
    // them.
    std::mutex m_mutex;
    std::vector<std::vector<std::string>> m_states;
    std::vector<size_t> m_endOrder;
    std::vector<std::unique_ptr<sitekeep::test::CapturePane>> m_panes;
    std::atomic<int> m_finished{0};
    // Declared last so it is destroyed first, before the panes and state vectors its hooks point
    // into.
    ParallelPlay m_play;
};

TEST_F(ParallelPlayTest, EachSiteOnItsOwnConnectionInOrderNeverMoreThanTheLimitAtOnce)
{
    constexpr int kSites = 5;
    std::vector<std::unique_ptr<ScriptedFtpServer>> servers;
    std::vector<SiteEntry> sites;
    for (int i = 0; i < kSites; ++i) {
        auto server = std::make_unique<ScriptedFtpServer>();
        // The pause keeps each connection open long enough that more than two would overlap if the
        // limit were not kept.
        server->Logon("amy", "pw").Expect("SITE WHO").Pause(150ms).Reply("200 Nobody");
        server->Expect("SITE CHGRP bob staff").Reply(i == 3 ? "550 No such group" : "200 Done");
        server->Expect("QUIT").Reply("221 Bye").Start();
        sites.push_back(Site("site" + std::to_string(i), server->Port()));
        servers.push_back(std::move(server));
    }
    // The blank entry is not sent: the sites report 2 commands. A bare "WHO" goes out as "SITE
    // WHO", while a command that already starts with SITE goes out unchanged.
    const PlayReport report = Play(sites, {"WHO", " ", "SITE CHGRP bob staff"}, 2);
    for (auto& server : servers)
        EXPECT_TRUE(server->Finish()) << server->Report();
    EXPECT_LE(m_play.MostAtOnce(), 2);
    // The finished hook fires once for the whole play.
    EXPECT_EQ(m_finished, 1);
    ASSERT_EQ(report.sites.size(), 5u);
    for (int i = 0; i < kSites; ++i) {
        SCOPED_TRACE(i);
        const PlayedSite& site = report.sites[static_cast<size_t>(i)];
        EXPECT_EQ(site.name, "site" + std::to_string(i)); // in the order given, whenever it ended
        EXPECT_EQ(site.outcome, Outcome::Played);
        EXPECT_EQ(site.commandsSent, 2);
        // A refused reply still counts as Played; the final state "refused 1" carries the count of
        // refused replies.
        EXPECT_EQ(m_states[static_cast<size_t>(i)],
                  (std::vector<std::string>{"logging on", "playing 1 of 2", "playing 2 of 2",
                                            i == 3 ? "refused 1" : "done"}));
        // Each pane holds its own site's lines only.
        const std::string pane = m_panes[static_cast<size_t>(i)]->Text();
        EXPECT_NE(pane.find(site.name + ": 200 Nobody\n"), std::string::npos) << pane;
        // The next site's prefix, wrapping to site 0 after the last, must not appear.
        EXPECT_EQ(pane.find("site" + std::to_string((i + 1) % kSites) + ":"), std::string::npos) << pane;
    }
    EXPECT_EQ(report.RefusedCommands(), 1);
    EXPECT_FALSE(report.stopped);
}

TEST_F(ParallelPlayTest, AHangingAndARefusingSiteDoNotHoldUpTheOthers)
{
    // With a 1500 ms timeout and a limit of four, all four sites start together, and this one ends
    // only when its timeout runs out.
    ScriptedFtpServer hanging; // accepts and never says a word
    hanging.Silence().Start();
    ScriptedFtpServer first, second;
    for (ScriptedFtpServer* s : {&first, &second}) {
        s->Logon("amy", "pw").Expect("SITE WHO").Reply("200 Nobody").Expect("QUIT").Reply("221 Bye");
        s->Start();
    }
    const PlayReport report = Play({Site("hanging", hanging.Port()), Site("refusing", sitekeep::test::ClosedPort()),
                                    Site("first", first.Port()), Site("second", second.Port())},
                                   {"WHO"}, 4, 1500ms);
    EXPECT_TRUE(first.Finish()) << first.Report();
    EXPECT_TRUE(second.Finish()) << second.Report();
    // The others were through while the hanging site still waited for its greeting.
    ASSERT_EQ(m_endOrder.size(), 4u);
    // Index 0, the hanging site, is last to end.
    EXPECT_EQ(m_endOrder.back(), 0u);
    ASSERT_EQ(report.sites.size(), 4u);
    EXPECT_EQ(report.sites[0].outcome, Outcome::Unreachable);
    EXPECT_EQ(report.sites[1].outcome, Outcome::Unreachable);
    EXPECT_EQ(report.sites[2].outcome, Outcome::Played);
    EXPECT_EQ(report.sites[3].outcome, Outcome::Played);
    // Only the "failed: " prefix is pinned; the reason for a timeout is not compared.
    EXPECT_EQ(m_states[0].back().rfind("failed: ", 0), 0u) << m_states[0].back();
    EXPECT_EQ(m_states[1].back(), "failed: Unable to connect to server");
    EXPECT_EQ(m_states[2].back(), "done");

    const auto rows = ParallelPlay::SummaryRows(report);
    ASSERT_EQ(rows.size(), 4u);
    // The fifth column is compared with itself, so only the first four columns are pinned here.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"refusing", "0", "0", "could not log on (Unable to connect to server)",
                                                 rows[1][4]}));
    EXPECT_EQ(rows[2][1], "1");
    // A played site with nothing refused leaves the note column empty.
    EXPECT_EQ(rows[2][3], "");
}

TEST_F(ParallelPlayTest, StopLetsTheCommandOnTheWireFinishAndBeginsNoFurtherSite)
{
    // Two sites play at once; the third is never begun.
    ScriptedFtpServer slow, slower, never;
    // The pauses keep SITE WHO unanswered on the wire at the moment Stop is pressed.
    slow.Logon("amy", "pw").Expect("SITE WHO").Pause(400ms).Reply("200 Nobody").Expect("QUIT").Reply("221 Bye");
    slower.Logon("amy", "pw").Expect("SITE WHO").Pause(600ms).Reply("200 Nobody").Expect("QUIT").Reply("221 Bye");
    // Started with no script, so any connection to it shows up in Connections.
    never.Start();
    slow.Start();
    slower.Start();
    Start({Site("slow", slow.Port()), Site("slower", slower.Port()), Site("never", never.Port())},
          {"WHO", "USERS", "GROUPS"}, 2);
    // Stop once both have their first command on the wire.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_states[0].empty() && !m_states[1].empty() && m_states[0].back() == "playing 1 of 3" &&
                m_states[1].back() == "playing 1 of 3")
                break;
        }
        std::this_thread::sleep_for(10ms);
    }
    m_play.Stop();
    m_play.Wait();
    EXPECT_TRUE(slow.Finish()) << slow.Report();
    EXPECT_TRUE(slower.Finish()) << slower.Report();
    // The limit of two kept the third site queued, and Stop kept it from being begun.
    EXPECT_EQ(never.Connections(), 0);
    const PlayReport report = m_play.Report();
    EXPECT_TRUE(report.stopped);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(report.sites[i].outcome, Outcome::Stopped);
        // Each server's script ends with QUIT after SITE WHO, so Finish passing also shows that
        // USERS and GROUPS never went out.
        EXPECT_EQ(report.sites[i].commandsSent, 1); // the reply came, then QUIT
        EXPECT_EQ(m_states[i].back(), "stopped");
    }
    // A site that was never begun is still reported, as Stopped with nothing sent.
    EXPECT_EQ(report.sites[2].outcome, Outcome::Stopped);
    EXPECT_EQ(report.sites[2].commandsSent, 0);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ParallelPlayTest, AbandonGivesUpEvenTheCommandOnTheWire)
{
    ScriptedFtpServer hanging;
    // The server never answers SITE WHO, so only Abandon or the 30 s timeout can end this site.
    hanging.Logon("amy", "pw").Expect("SITE WHO").Silence().Start();
    Start({Site("hanging", hanging.Port())}, {"WHO"}, 1, 30s);
    // The loop also ends early if the play has already stopped running.
    for (int i = 0; i < 200 && m_play.Running(); ++i) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_states[0].empty() && m_states[0].back() == "playing 1 of 1")
                break;
        }
        std::this_thread::sleep_for(10ms);
    }
    const auto start = std::chrono::steady_clock::now();
    m_play.Abandon();
    m_play.Wait();
    // Bounded by the observer's tick, far below the 30 s timeout (not a measurement; a hang would
    // otherwise end only at the timeout).
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(m_play.Report().sites[0].outcome, Outcome::Stopped);
}

TEST(SitePlayState, TextOfEachPhaseAndSharedLines)
{
    // Positional fields: the phase, the current and total counts shown by Playing, the refused
    // count shown by Refused, then the failure text.
    const struct
    {
        SitePlayState state;
        const char* text;
    } cases[] = {
        {{Phase::Waiting, 0, 5, 0, ""}, "waiting"},
        {{Phase::LoggingOn, 0, 5, 0, ""}, "logging on"},
        {{Phase::Playing, 2, 5, 0, ""}, "playing 2 of 5"},
        {{Phase::Done, 5, 5, 0, ""}, "done"},
        {{Phase::Refused, 5, 5, 2, ""}, "refused 2"},
        {{Phase::Failed, 0, 5, 0, "Unable to connect to server"}, "failed: Unable to connect to server"},
        {{Phase::Stopped, 0, 5, 0, ""}, "stopped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.Text(), c.text);
    // Reply lines carry the site already; commands and failures get it, on every line.
    EXPECT_EQ(ParallelPlay::SharedLine("a: ", "a: 200 OK\n", PaneRole::Reply), "a: 200 OK\n");
    EXPECT_EQ(ParallelPlay::SharedLine("a: ", "SITE WHO\n", PaneRole::Command), "a: SITE WHO\n");
    // Every line of a multi-line text gets the prefix, and no prefix follows the final newline.
    EXPECT_EQ(ParallelPlay::SharedLine("a: ", "one\ntwo\n", PaneRole::Failure), "a: one\na: two\n");
}

TEST(SiteWorkers, EveryJobOnceAndNoneAfterStop)
{
    SiteWorkers workers;
    std::vector<std::atomic<int>> runs(50);
    // Start takes the job count, the parallel limit and a job called with each index; the counters
    // show each index ran exactly once.
    workers.Start(runs.size(), 3, [&](size_t i) { ++runs[i]; });
    workers.Wait();
    for (const auto& count : runs)
        EXPECT_EQ(count, 1);
    EXPECT_LE(workers.MostAtOnce(), 3);

    // A stop asked from within the third job: the jobs already taken end, no further one begins.
    std::atomic<int> begun{0};
    // With one worker the jobs run one after another, so the stop asked in the third job leaves
    // begun at exactly 3.
    workers.Start(runs.size(), 1, [&](size_t) {
        if (++begun == 3)
            workers.RequestStop();
    });
    workers.Wait();
    EXPECT_EQ(begun, 3);

    std::atomic<bool> finished{false};
    // With no jobs, the finish callback has run before Start returns; there is no Wait.
    workers.Start(
        0, 4, [](size_t) {}, [&] { finished = true; });
    EXPECT_TRUE(finished);
}

TEST(SitePasswords, EachPasswordIsResolvedBeforeAndASiteWithoutOneIsLeftOut)
{
    std::vector<SiteEntry> sites = {sitekeep::test::LoopbackSite("a", 21, "u", "stored-a"),
                                    sitekeep::test::LoopbackSite("b", 21, "u", "stored-b"),
                                    sitekeep::test::LoopbackSite("c", 21, "u", "stored-c")};
    // By default the stored password is used.
    EXPECT_TRUE(sitekeep::ResolveSitePasswords(sites).empty());
    EXPECT_EQ(sites[1].passw, "stored-b");

    // The source returns either a password or no value with a reason; the site named "b" gets the
    // reason.
    sitekeep::SetSitePasswordSource([](const SiteEntry& site) -> sitekeep::PasswordAnswer {
        if (site.name == "b")
            return {std::nullopt, "the keyring is locked"};
        return {"kept-" + site.name, {}};
    });
    const auto failures = sitekeep::ResolveSitePasswords(sites);
    // The source is process-wide, so it is cleared to keep later tests on the stored passwords.
    sitekeep::SetSitePasswordSource({});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].index, 1u);
    EXPECT_EQ(failures[0].reason, "the keyring is locked");
    EXPECT_EQ(sites[1].passw, ""); // never the stored one in its place
    // Drops the sites at the failures' indexes and keeps the order of the rest.
    const std::vector<SiteEntry> kept = sitekeep::WithoutFailures(sites, failures);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].passw, "kept-a");
    EXPECT_EQ(kept[1].passw, "kept-c");
}

} // namespace
