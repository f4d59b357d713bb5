// Pipelined read-only queries over the real control connection: a run with a window of queries out
// gives exactly what a run one at a time gives (records, progress, stop, failures), and a server that
// drops what comes early gets the queries again one at a time.
#include "daemons/CommandRunner.h"
#include "daemons/FtpSiteChannel.h"
#include "daemons/glftpd/GLCommand.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserDetailsFetch.h"
#include "net/FtpControl.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "support/SimulatorProcess.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using namespace sitekeep;
using sitekeep::test::ScriptedFtpServer;

namespace {

constexpr int kUsers = 12;

std::string Name(int index)
{
    return "usr" + std::string(index < 9 ? "0" : "") + std::to_string(index + 1);
}

// alice's record under another five-letter name, with credits that tell the users apart.
std::string UserReply(int index)
{
    std::string reply = test::ReplyFile("glftpd/user-alice.txt");
    for (size_t at = reply.find("alice"); at != std::string::npos; at = reply.find("alice", at))
        reply.replace(at, 5, Name(index));
    const std::string credits = "11781.0 MB";
    std::string mine = std::to_string(1000 + index) + ".0 MB";
    mine.resize(credits.size(), ' ');
    reply.replace(reply.find(credits), credits.size(), mine);
    return reply;
}

std::string UsersListing()
{
    std::string listing = "200- Detailed User Listing...\r\n";
    for (int i = 0; i < kUsers; ++i)
        listing += "200- " + Name(i) + "          users     UL:    100MB DL:    100MB Credit:    1000MB\r\n";
    listing += "200- Uploaded: 1200MB, Downloaded: 1200MB, Files Up: 1, Files Down: 1\r\n"
               "200- SITEOPS=0, GADMINS=0, LEECH=0, DELETED=0\r\n"
               "200 " +
               std::to_string(kUsers) + " Total members.\r\n";
    return listing;
}

// One case of the table: what the server does with each query, and where the run is stopped or the
// connection lost.
struct Case
{
    const char* what;
    std::vector<int> refusedByServer; // answered "530 ..." instead of the record
    int refusedByClient = -1;         // this name holds a line break, so it is never written
    int stopBefore = -1;              // Stop is pressed before this query goes
    int closeAfter = -1;              // the server closes after answering this many
    std::string summary;
};

// What a run gave, everything a caller sees.
struct Outcome
{
    std::vector<std::string> shown;    // "n of m: name", as progress showed them
    std::vector<std::string> answered; // "index row credits"
    std::vector<std::string> rows;     // the active table's details afterwards
    std::string summary;
    bool connected = false;
    size_t waiting = 0; // query lines the server had waiting while it answered the third (not compared)

    bool operator==(const Outcome& o) const
    {
        return shown == o.shown && answered == o.answered && rows == o.rows && summary == o.summary &&
               connected == o.connected;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << o.summary << " | shown:";
    for (const std::string& s : o.shown)
        out << " [" << s << "]";
    out << " | answered:";
    for (const std::string& s : o.answered)
        out << " [" << s << "]";
    return out;
}

std::vector<std::string> Names(const Case& c)
{
    std::vector<std::string> names;
    for (int i = 0; i < kUsers; ++i)
        names.push_back(i == c.refusedByClient ? Name(i) + "\r\nDELUSER demo" : Name(i));
    return names;
}

Outcome RunCase(const Case& c, bool pipelined)
{
    Outcome outcome;
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("SITE USERS").Send(UsersListing());
    const std::vector<std::string> names = Names(c);
    int answered = 0;
    for (int i = 0; i < kUsers; ++i) {
        if (i == c.stopBefore || answered == c.closeAfter)
            break;
        if (i == c.refusedByClient)
            continue;
        server.Expect("SITE USER " + names[static_cast<size_t>(i)]);
        const bool refused = std::count(c.refusedByServer.begin(), c.refusedByServer.end(), i) > 0;
        if (i == 2) {
            // The queries after the third have had time to come, when they were sent before its reply.
            server.Pause(20ms).Call([&] { outcome.waiting = server.WaitingCommandLines(); });
        }
        server.Send(refused ? "530 User " + names[static_cast<size_t>(i)] + " does not exist.\r\n" : UserReply(i));
        ++answered;
    }
    if (c.closeAfter >= 0)
        server.CloseConnection();
    else
        server.Expect("QUIT").Reply("221 Goodbye.");
    server.Start();

    FtpControl ftp;
    ftp.SetTimeouts(3s, 3s);
    SiteEntry site = test::LoopbackSite("alpha", server.Port(), "bob", "secret");
    site.pipelined = pipelined ? 1 : 0;
    EXPECT_TRUE(ftp.Connect(site));
    FtpSiteChannel channel(ftp);
    GLUserData users(channel, "USER", "USERS");
    EXPECT_TRUE(users.LoadUserTables(GLUserData::Listings::ActiveOnly));

    QueryProgress progress;
    progress.proceed = [&](int index) { return index != c.stopBefore; };
    progress.show = [&](int index, int total, const std::string& name) {
        outcome.shown.push_back(std::to_string(index + 1) + " of " + std::to_string(total) + ": " + name);
    };
    const DetailsFetchResult result =
        QueryUserRecords(channel, users, names, progress, [&](int index, int row, const GLUserRecord& record) {
            outcome.answered.push_back(std::to_string(index) + " " + std::to_string(row) + " " + record.credits);
        });
    outcome.summary = RunSummary(result);
    outcome.connected = channel.Connected();
    const UserTable& table = users.ActiveUsers();
    for (int i = 0; i < table.Count(); ++i)
        outcome.rows.push_back(table.Row(i).name + (table.Details(i).loaded ? " " + table.Details(i).comment : ""));
    ftp.Disconnect();
    EXPECT_TRUE(server.Finish()) << server.Report();
    return outcome;
}

TEST(QueryPipeline, PipelinedRunsGiveWhatRunsOneAtATimeGive)
{
    const Case cases[] = {
        {"every query answered", {}, -1, -1, -1, "Details of 12 of 12 users read."},
        {"refused by the server mid-window (and the first early query)",
         {1, 5, 6},
         -1,
         -1,
         -1,
         "Details of 9 of 12 users read. No record for usr02 (and more)"},
        {"a name the client will not send, mid-window",
         {},
         4,
         -1,
         -1,
         "Details of 11 of 12 users read. No record for usr05\r\nDELUSER demo"},
        {"stopped mid-window", {}, -1, 6, -1, "Stopped: details of 6 of 12 users read, 6 not queried."},
        {"connection lost mid-window",
         {3},
         -1,
         -1,
         7,
         "Connection lost: details of 6 of 12 users read, 4 not queried. No record for usr04 (and more)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome alone = RunCase(c, false);
        const Outcome piped = RunCase(c, true);
        EXPECT_EQ(alone.summary, c.summary);
        EXPECT_EQ(piped, alone);
        EXPECT_EQ(alone.connected, c.closeAfter < 0);
        // One at a time nothing waits; pipelined the window fills once the first early query was
        // answered (the stopped run has three more to send, the others more).
        EXPECT_EQ(alone.waiting, 0u);
        EXPECT_GE(piped.waiting, 3u);
    }
}

// Shown queries over a selection: the console reads command, reply, command, reply either way, and
// the run's counts and rejections are the same.
TEST(QueryPipeline, ShownQueriesReadTheSameInTheConsole)
{
    std::vector<std::string> texts;
    for (int i = 0; i < kUsers; ++i)
        texts.push_back("USER " + Name(i));
    const GLCommandPlan plan = PlainPlan(texts);
    auto run = [&](bool pipelined, std::string& console) {
        ScriptedFtpServer server;
        server.Logon("bob", "secret");
        for (int i = 0; i < kUsers; ++i) {
            server.Expect("SITE " + texts[static_cast<size_t>(i)]);
            server.Send(i == 4 ? "500 Not allowed.\r\n" : UserReply(i));
        }
        server.Expect("QUIT").Reply("221 Goodbye.");
        server.Start();
        FtpControl ftp;
        test::CapturePane pane;
        ftp.SetConsolePane(&pane);
        ftp.SetTimeouts(3s, 3s);
        SiteEntry site = test::LoopbackSite("alpha", server.Port(), "bob", "secret");
        site.pipelined = pipelined ? 1 : 0;
        EXPECT_TRUE(ftp.Connect(site));
        pane.Clear();
        FtpSiteChannel channel(ftp);
        const RunResult result = RunQueryCommands(channel, plan.commands, {});
        console = pane.Text();
        ftp.Disconnect();
        EXPECT_TRUE(server.Finish()) << server.Report();
        return RunSummary(result);
    };
    std::string alone;
    std::string piped;
    const std::string summary = run(false, alone);
    EXPECT_EQ(summary, "11 of 12 commands accepted. Rejected: USER usr05: 500 Not allowed.");
    EXPECT_EQ(run(true, piped), summary);
    EXPECT_EQ(piped, alone);
    EXPECT_NE(alone.find("SITE USER usr05\n500 Not allowed.\nSITE USER usr06\n200- User Comment"), std::string::npos);
}

// A server that drops a command sent before the reply to the one before it: the first early query
// finds no reply within the timeout, the console says so, and every query goes again one at a time,
// on this connection for good.
TEST(QueryPipeline, AServerThatDropsEarlyQueriesGetsThemOneAtATime)
{
    test::SimulatorProcess sim({"--strict", "--rtt", "20"});
    ASSERT_NE(sim.Port(), 0);
    FtpControl ftp;
    test::CapturePane pane;
    ftp.SetConsolePane(&pane);
    ftp.SetTimeouts(5s, 1s);
    ASSERT_TRUE(ftp.Connect(test::DemoSite("strict", sim.Port())));
    pane.Clear();
    FtpSiteChannel channel(ftp);
    GLUserData users(channel, "USER", "USERS");
    const std::vector<std::string> names = {"alice", "bob", "carol", "dave", "erin", "heidi", "nobody", "glftpd"};
    std::vector<std::string> read;
    const DetailsFetchResult result = QueryUserRecords(
        channel, users, names, {}, [&](int, int, const GLUserRecord& record) { read.push_back(record.name); });
    EXPECT_EQ(RunSummary(result), "Details of 7 of 8 users read. No record for nobody");
    EXPECT_EQ(read, (std::vector<std::string>{"alice", "bob", "carol", "dave", "erin", "heidi", "glftpd"}));
    EXPECT_TRUE(channel.Connected());
    EXPECT_EQ(pane.Text(PaneRole::Reply), std::string(FtpControl::kOneAtATime) + "\n");

    // The next run on this connection goes one at a time from the start: no query is dropped again.
    const DetailsFetchResult again = QueryUserRecords(channel, users, {"alice", "bob", "carol"}, {}, {});
    EXPECT_EQ(RunSummary(again), "Details of 3 of 3 users read.");
    ftp.Disconnect();
    std::vector<std::string> bobs;
    for (const std::string& line : sim.Recorded())
        if (line == "SITE USER bob")
            bobs.push_back(line);
    EXPECT_EQ(bobs.size(), 3u) << "bob's query dropped once, sent again, and once in the second run";
}

} // namespace
