/*
 * Checks the online-users monitor, from parsing to the running watcher. ReadAction splits a
 * session's action text into activity, file and speed, and ToSessions gives each WHO row a key.
 * QueryOnline sends a daemon's who commands over a site channel and joins their tables, and
 * DiffSessions turns two session lists into events. RetryBackoff, MonitorTitle and WatchedSites
 * cover the reconnect waits, the title text and the saved list of watched ids. The WatcherTest
 * fixture runs a SiteWatcher against a simulator process; the watcher posts SiteReport values into
 * a ReportQueue, which the fixture drains after polling its wake descriptor.
 */
#include "daemons/glftpd/OnlineList.h"
#include "store/WatchedSites.h"
#include "support/SampleSites.h"
#include "support/ScriptedSiteChannel.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "support/TestData.h"
#include "watch/MonitorText.h"
#include "watch/OnlineDiff.h"
#include "watch/ReportQueue.h"
#include "watch/RetryBackoff.h"
#include "watch/SessionReading.h"
#include "watch/SiteWatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

using namespace sitekeep;
using namespace std::chrono_literals;

namespace {

// Sets only what the DiffSessions test reads: the key, the user, the activity and the file in
// what.
OnlineSession Session(std::string key, std::string user, Activity activity = Activity::Idle, std::string what = {})
{
    OnlineSession session;
    session.key = std::move(key);
    session.user = std::move(user);
    session.activity = activity;
    session.what = std::move(what);
    return session;
}

} // namespace

TEST(ReadAction, EachDaemonsWordsForWhatASessionDoes)
{
    struct Case
    {
        const char* action;
        Activity activity;
        const char* what;
        const char* speed;
    };
    // "UL:" and "DL:" texts are split at " at " into file and speed, and a text cut before or
    // right after the "at" still gives its file. IDLE in either case is Idle, and RETR counts as a
    // download. An unknown verb is Other, with the whole text as what, and an empty text is
    // Unknown.
    const Case cases[] = {
        {"UL: cool.tool.v2.0-team.r01 at 812.4 KB/s", Activity::Upload, "cool.tool.v2.0-team.r01", "812.4 KB/s"},
        {"DL: some_artist-great_", Activity::Download, "some_artist-great_", ""}, // glFTPD WHO, cut short
        {"UL: Big.Upload.rar at", Activity::Upload, "Big.Upload.rar", ""},        // cut after the "at"
        {"IDLE for 0:05:12", Activity::Idle, "", ""},
        {"UL 812kb/s", Activity::Upload, "", "812kb/s"}, // RaidenFTPD
        {"idle 5m12s", Activity::Idle, "", ""},
        {"DL Some File With Blanks.zip", Activity::Download, "Some File With Blanks.zip", ""}, // G6, ioFTPD
        {"RETR a.rar", Activity::Download, "a.rar", ""},
        {"LIST /MP3", Activity::Other, "LIST /MP3", ""},
        {"", Activity::Unknown, "", ""},
    };
    for (const Case& c : cases) {
        OnlineSession session;
        ReadAction(c.action, session);
        EXPECT_EQ(session.activity, c.activity) << c.action;
        EXPECT_EQ(session.what, c.what) << c.action;
        EXPECT_EQ(session.speed, c.speed) << c.action;
        // In every case the action text itself is kept as given, whatever was read from it.
        EXPECT_EQ(session.action, c.action);
    }
}

TEST(ToSessions, KeyIsThePidOrTheUsersCountInTheTable)
{
    // Rows without a pid are keyed by user and by the count of that user's earlier rows in the
    // table, so bob's two rows get #0 and #1 while amy starts again at #0. The row with pid 77 is
    // keyed by the pid alone.
    const auto sessions = ToSessions({{"", "bob", "users", "", "", "UL x"},
                                      {"", "bob", "", "", "", "IDLE"},
                                      {"", "amy", "", "", "", ""},
                                      {"77", "bob", "", "", "", ""}});
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions[0].key, "bob#0");
    EXPECT_EQ(sessions[1].key, "bob#1");
    EXPECT_EQ(sessions[2].key, "amy#0");
    EXPECT_EQ(sessions[3].key, "77");
    EXPECT_EQ(sessions[0].group, "users");
    EXPECT_EQ(sessions[0].activity, Activity::Upload);
}

// For glFTPD, SWHO and then WHO are sent, and each SWHO session takes its action text, cut as the
// WHO table cuts it, from the WHO row in the same place.
TEST(QueryOnline, GlftpdJoinsTheWhoTableToTheSessionsInOrder)
{
    test::ScriptedSiteChannel channel;
    const std::string swho = test::DataFile("glftpd/swho.txt");
    channel.replies["SWHO"] = swho;
    channel.replies["WHO"] = test::DataFile("glftpd/who.txt");
    const auto rows = QueryOnline(channel, Daemon::GlFtpd, {"SWHO", "WHO"});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0], (OnlineUser{"12001", "bob", "users", "0:30:00", "0:00:05", "UL: cool.tool.v2.0-tea"}));
    EXPECT_EQ((*rows)[3].group, "siteops");
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"SWHO", "WHO"}));
    EXPECT_EQ(channel.shownFlags, (std::vector<bool>{false, false})); // the monitor's queries are unseen

    // A refused who table leaves the sessions as swho gave them; a refused swho gives nothing.
    channel.Reject("WHO");
    const auto bare = QueryOnline(channel, Daemon::GlFtpd, {"SWHO", "WHO"});
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, *ParseOnlineList(swho));
    channel.Reject("SWHO");
    EXPECT_FALSE(QueryOnline(channel, Daemon::GlFtpd, {"SWHO", "WHO"}));

    // The other daemons: one WHO each.
    test::ScriptedSiteChannel raiden;
    raiden.replies["WHO"] = test::DataFile("raidenftpd/who.txt");
    // For RaidenFTPD only WHO is sent, even though the list names SWHO first.
    const auto named = QueryOnline(raiden, Daemon::RaidenFtpd, {"SWHO", "WHO"});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->at(1).action, "DL 1290kb/s");
    EXPECT_EQ(raiden.sent, std::vector<std::string>{"WHO"});
}

// Sessions are matched by key, not by user. Key 1 keeps uploading with a new file and raises
// nothing, while key 3 turning to upload raises NewUploader. amy's key 2 leaving and key 5
// arriving give a disconnection and a connection. The vanished session's event comes first, then
// the new table's sessions in order, and a new session with a transfer raises Connected before
// NewDownloader.
TEST(DiffSessions, ConnectionsDisconnectionsAndNewTransfers)
{
    const std::vector<OnlineSession> before = {Session("1", "bob", Activity::Upload, "a.rar"), Session("2", "amy"),
                                               Session("3", "cy", Activity::Download, "b.zip")};
    const std::vector<OnlineSession> after = {
        Session("1", "bob", Activity::Upload, "a.r01"), // still uploading, the next file: no event
        Session("3", "cy", Activity::Upload, "c.rar"),  // from download to upload
        Session("4", "dee", Activity::Download, "d.zip"), Session("5", "amy")}; // amy again, as another session
    EXPECT_EQ(DiffSessions(before, after), (std::vector<OnlineEvent>{{OnlineEventKind::Disconnected, "amy", ""},
                                                                     {OnlineEventKind::NewUploader, "cy", "c.rar"},
                                                                     {OnlineEventKind::Connected, "dee", ""},
                                                                     {OnlineEventKind::NewDownloader, "dee", "d.zip"},
                                                                     {OnlineEventKind::Connected, "amy", ""}}));
    // Identical lists give no events.
    EXPECT_TRUE(DiffSessions(after, after).empty());
}

TEST(RetryBackoff, DoublesFromOneSecondToAMinuteAndStartsAgainAfterASuccess)
{
    RetryBackoff backoff;
    std::vector<long> waits;
    for (int i = 0; i < 9; ++i)
        waits.push_back(static_cast<long>(backoff.Next().count()));
    // After 32 the next doubling, 64, is capped at 60, and the waits stay there.
    EXPECT_EQ(waits, (std::vector<long>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    backoff.Reset();
    EXPECT_EQ(backoff.Next(), 1s);
}

TEST(MonitorTitle, SiteAndUsersMarks)
{
    // %s takes the site and %L the user count, wherever they stand and as often as they appear; a
    // lone trailing % and an unknown mark such as %x pass through as text.
    EXPECT_EQ(MonitorTitle("%s (%L Users Online)", "Alpha", 12), "Alpha (12 Users Online)");
    EXPECT_EQ(MonitorTitle("%L/%L %s%", "2 sites", 3), "3/3 2 sites%");
    // A site named with a mark keeps it: values are not expanded again.
    EXPECT_EQ(MonitorTitle("[%s] %x", "50%L", 1), "[50%L] %x");
    // The singular appears for 1 and the plural for 0.
    EXPECT_EQ(UsersOnlineText(1), "1 user online");
    EXPECT_EQ(UsersOnlineText(0), "0 users online");
}

TEST(WatchedSites, WholePrivateFileOfIds)
{
    test::TempDir dir;
    // The file lives under the given directory. Read gives an empty list when there is no file
    // yet, and gives nothing, rather than an empty list, when reading fails.
    WatchedSites file(dir.Path());
    EXPECT_EQ(file.Read(), std::vector<int32_t>{}); // no file yet: nothing watched
    ASSERT_TRUE(file.Write({7, 3, 12}));
    EXPECT_EQ(file.Read(), (std::vector<int32_t>{7, 3, 12}));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
    // The file must be readable and writable by its owner alone. In the hand-edited text, only a
    // plain non-negative number that fits int32 and was not seen before counts. "# x", " 6", "6x",
    // -1, the second 5 and 2147483648, one past the int32 maximum, are skipped, which leaves 5 and
    // 9.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Edited by hand: blank, negative, repeated and foreign lines are passed over.
    EXPECT_EQ(ParseWatchedSites("# x\r\n5\r\n\n-1\n5\n 6\n6x\n2147483648\n9\n"), (std::vector<int32_t>{5, 9}));
    // A file that exists but cannot be read is not taken for an empty list.
    ::chmod(file.Path().c_str(), 0);
    // Root can read a file of mode 0, so the failing read is checked only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(file.Read());
    }
}

// The watcher against the simulator: reports come through the queue, with every wait bounded.
class WatcherTest : public ::testing::Test
{
protected:
    // Takes reports until one passes check, for at most the given time.
    std::optional<SiteReport> WaitFor(const std::function<bool(const SiteReport&)>& check,
                                      std::chrono::milliseconds within = 10s)
    {
        // Each round waits at most 100 ms on the wake descriptor, so the deadline is checked often
        // even when no report comes. Every report taken up to the one that passes is kept in
        // m_seen.
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd wake{m_queue.WakeDescriptor(), POLLIN, 0};
            ::poll(&wake, 1, 100);
            for (SiteReport& report : m_queue.Take()) {
                m_seen.push_back(report);
                if (check(report))
                    return report;
            }
        }
        return std::nullopt;
    }

    // One-second updates and a 5 s timeout keep each test inside WaitFor's default 10 s.
    static WatchSettings Fast()
    {
        WatchSettings settings;
        settings.updateSeconds = 1;
        settings.who = {"SWHO", "WHO"};
        settings.timeout = 5s;
        return settings;
    }

    test::TempDir m_config;
    ReportQueue m_queue;
    std::vector<SiteReport> m_seen;
};

TEST_F(WatcherTest, UsersComingAndGoingRaiseEvents)
{
    test::SimulatorProcess sim;
    ASSERT_GT(sim.Port(), 0);
    SiteWatcher watcher(1, test::DemoSite("alpha", sim.Port()), m_config.Path(), Fast(), m_queue);
    // The first report with a table sets the baseline, so it carries no events. The simulator
    // starts with four sessions, the first of them uploading.
    const auto first = WaitFor([](const SiteReport& r) { return r.updated; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->watchId, 1);
    EXPECT_TRUE(first->events.empty()) << "the first table is where the watch starts";
    EXPECT_EQ(first->sessions.size(), 4u);
    EXPECT_EQ(first->sessions[0].activity, Activity::Upload);

    // The events may arrive over several reports, so they are collected until three have come,
    // with the disconnection first.
    ASSERT_TRUE(sim.Command("join zed up Big.Upload.rar 640"));
    ASSERT_TRUE(sim.Command("leave erin"));
    std::vector<OnlineEvent> events;
    ASSERT_TRUE(WaitFor([&](const SiteReport& r) {
        events.insert(events.end(), r.events.begin(), r.events.end());
        return events.size() >= 3;
    }));
    EXPECT_EQ(events, (std::vector<OnlineEvent>{{OnlineEventKind::Disconnected, "erin", ""},
                                                {OnlineEventKind::Connected, "zed", ""},
                                                {OnlineEventKind::NewUploader, "zed", "Big.Upload.rar"}}));
}

TEST_F(WatcherTest, ADroppedSiteIsTriedAgainWithBackoffAndComesBack)
{
    test::SimulatorProcess sim;
    ASSERT_GT(sim.Port(), 0);
    SiteWatcher watcher(2, test::DemoSite("beta", sim.Port()), m_config.Path(), Fast(), m_queue);
    ASSERT_TRUE(WaitFor([](const SiteReport& r) { return r.updated; }));
    ASSERT_TRUE(sim.Command("refuse 2.5"));
    ASSERT_TRUE(sim.Command("drop"));
    const auto lost = WaitFor([](const SiteReport& r) { return r.state == WatchState::Retrying; });
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->retrySeconds, 1);
    EXPECT_NE(lost->message.find("connection lost"), std::string::npos) << lost->message;
    // Refused at once: the next wait doubles.
    const auto refused = WaitFor([](const SiteReport& r) { return r.state == WatchState::Retrying; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->retrySeconds, 2);
    ASSERT_TRUE(sim.Command("join yan"));
    // The 15 s allow for the doubling waits before a try gets through.
    const auto back = WaitFor([](const SiteReport& r) { return r.updated; }, 15s);
    ASSERT_TRUE(back);
    // The table from before the drop is kept: only what changed meanwhile is an event (besides the
    // watcher's own logon, which is a new session).
    std::vector<OnlineEvent> others;
    // The watcher logs on as demo, so its own new session is filtered out, and yan is the only
    // user who joined while the site was away.
    for (const OnlineEvent& event : back->events)
        if (event.user != "demo")
            others.push_back(event);
    EXPECT_EQ(others, (std::vector<OnlineEvent>{{OnlineEventKind::Connected, "yan", ""}}));
}

TEST_F(WatcherTest, UntrustedCertificateIsRefusedWithoutAQuestion)
{
    test::SimulatorProcess sim({"--tls"});
    ASSERT_GT(sim.Port(), 0);
    SiteEntry site = test::DemoSite("secure", sim.Port());
    site.security = Security::ExplicitTls;
    // The simulator's certificate is not trusted, so the attempt ends in Retrying with kNotTrusted
    // and no prompt to accept it.
    SiteWatcher watcher(3, site, m_config.Path(), Fast(), m_queue);
    const auto refused = WaitFor([](const SiteReport& r) { return r.state == WatchState::Retrying; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, SiteWatcher::kNotTrusted);
}

TEST_F(WatcherTest, StopsPromptlyEvenWhileTheServerIsSilent)
{
    test::SimulatorProcess sim({"--latency", "30000"});
    ASSERT_GT(sim.Port(), 0);
    // The watcher leaves scope while its logon still waits on a server slow to answer, and its
    // destructor must return well before the timeout. The queue outlives it, so the Stopped report
    // can still be taken afterwards.
    const auto start = std::chrono::steady_clock::now();
    {
        SiteWatcher watcher(4, test::DemoSite("slow", sim.Port()), m_config.Path(), Fast(), m_queue);
        ASSERT_TRUE(WaitFor([](const SiteReport& r) { return r.state == WatchState::Connecting; }));
        std::this_thread::sleep_for(300ms);
    }
    // Well inside the 5 s timeout: the stop reached the waiting logon.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    const auto stopped = WaitFor([](const SiteReport& r) { return r.state == WatchState::Stopped; }, 1s);
    EXPECT_TRUE(stopped);
}
