// sitekeep-cli's glFTPD commands end to end against the daemon simulator.
#include "support/CliSiteTest.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sitekeep::test;

namespace {

using CliGlftpd = CliSiteTest;

// Short alias for CompleteLines, used throughout this file.
std::vector<std::string> Lines(const std::string& text)
{
    return CompleteLines(text);
}

} // namespace

TEST_F(CliGlftpd, ReadingCommands)
{
    SimulatorProcess sim;
    ASSERT_NE(sim.Port(), 0);
    AddSite("t", sim.Port());

    const ProcessResult users = Cli({"users", "t"});
    ASSERT_EQ(users.exitCode, 0) << users.err;
    const auto lines = Lines(users.out);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "name\tgroup\tuploaded\tdownloaded\tcredits");
    // Only the name and group columns are compared: the substring stops at the first tab found
    // from offset 6, which is the one after "friends".
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t', 6)), "alice\tfriends");
    const ProcessResult deleted = Cli({"users", "--deleted", "t", "--format", "json"});
    EXPECT_TRUE(ValidJson(deleted.out)) << deleted.out;
    EXPECT_NE(deleted.out.find("\"name\": \"frank\""), std::string::npos);

    const ProcessResult alice = Cli({"user", "t", "alice"});
    ASSERT_EQ(alice.exitCode, 0) << alice.err;
    EXPECT_NE(alice.out.find("\ntagline\tHello big world\n"), std::string::npos) << alice.out;
    // An empty IP slot still prints its key, with an empty value.
    EXPECT_NE(alice.out.find("\nip9\t\n"), std::string::npos);
    const ProcessResult json = Cli({"user", "--format", "json", "t", "heidi"});
    EXPECT_TRUE(ValidJson(json.out)) << json.out;
    EXPECT_NE(json.out.find("\"ip\": [\"*@"), std::string::npos);
    EXPECT_EQ(json.out.find("password"), std::string::npos);

    const ProcessResult groups = Cli({"groups", "t"});
    EXPECT_NE(groups.out.find("members\tname\tdescription\n"), std::string::npos);
    // Rows are members, name and description; "*STAFF" is listed with "-" in the members column.
    EXPECT_NE(groups.out.find("\n-\t*STAFF\tStaff lounge\n"), std::string::npos) << groups.out;
    const ProcessResult who = Cli({"who", "t"});
    EXPECT_NE(who.out.find("12001\tbob\n"), std::string::npos) << who.out;
    const ProcessResult stats = Cli({"stats", "t", "DAYUP", "--entries", "3", "--group", "*STAFF"});
    EXPECT_EQ(stats.exitCode, 0) << stats.err;
    // The group filter "*STAFF" is sent as "=STAFF", and the first data row starts with the
    // command it ran.
    EXPECT_EQ(Lines(stats.out).at(1).substr(0, 15), "DAYUP 3 =STAFF\t");
    const ProcessResult credits = Cli({"group-credits", "t", "--format", "json"});
    EXPECT_TRUE(ValidJson(credits.out)) << credits.out;
    EXPECT_NE(credits.out.find("\"group\": \"(total)\""), std::string::npos);
    // The exact order of the SITE commands: group-credits needs both GROUPS and USERS.
    EXPECT_EQ(NewSiteCommands(sim), (std::vector<std::string>{"USERS", "USERS DELETED", "USER alice", "USER heidi",
                                                              "GROUPS", "SWHO", "DAYUP 3 =STAFF", "GROUPS", "USERS"}));
}

// Records of several users: pipelined on a site with "Pipelined queries" on, one at a time on a site
// added with --one-at-a-time, and the same output either way.
TEST_F(CliGlftpd, RecordsOfSeveralUsers)
{
    // The "--rtt" option slows the simulator's replies, so sending queries without waiting makes a
    // difference.
    SimulatorProcess sim({"--rtt", "5"});
    ASSERT_NE(sim.Port(), 0);
    AddSite("piped", sim.Port());
    // A second site on the same simulator, with --one-at-a-time set.
    const ProcessResult added =
        Cli({"add-site", "--name", "alone", "--host", "127.0.0.1", "--port", std::to_string(sim.Port()), "--user",
             "demo", "--daemon", "glFTPD", "--one-at-a-time"},
            "demo\n");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // "--pipeline-window 1" is refused as a usage error, so no site is added.
    EXPECT_EQ(Cli({"add-site", "--name", "w", "--host", "h", "--port", "21", "--user", "u", "--daemon", "glFTPD",
                   "--pipeline-window", "1"},
                  "pw\n")
                  .exitCode,
              64);

    const ProcessResult piped = Cli({"users", "--details", "piped"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    const auto lines = Lines(piped.out);
    ASSERT_EQ(lines.size(), 10u);
    // With --details, the header begins with comment and name and ends with the ip8 and ip9
    // columns.
    EXPECT_EQ(lines[0].substr(0, 13), "comment\tname\t");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "ip8\tip9");
    EXPECT_EQ(lines[1].substr(0, 29), "Group admin of friends\talice\t");
    const ProcessResult alone = Cli({"users", "--details", "alone"});
    // The same records, but for the logon's own (its logins and last seen change with every logon).
    auto others = [](const std::string& out) {
        std::vector<std::string> rows = Lines(out);
        // The demo row is dropped from both outputs, since it changes with every logon.
        std::erase_if(rows, [](const std::string& row) { return row.find("\tdemo\t") != std::string::npos; });
        return rows;
    };
    EXPECT_EQ(others(alone.out), others(piped.out));
    EXPECT_EQ(others(piped.out).size(), 9u);
    std::vector<std::string> expected = {"USERS"};
    for (const char* name :
         {"alice", "averyveryverylongname23", "bob", "carol", "dave", "demo", "erin", "glftpd", "heidi"})
        expected.push_back(std::string("USER ") + name);
    std::vector<std::string> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    // Each run sends USERS followed by one USER per listed name, in listing order. The sequence
    // appears twice because both sites ran.
    EXPECT_EQ(NewSiteCommands(sim), twice);

    const ProcessResult some = Cli({"user", "--format", "json", "piped", "heidi", "nobody", "bob"});
    // One missing name makes the exit status 1, yet the found records are still printed in the
    // order asked. "nobody" appears only on standard error.
    EXPECT_EQ(some.exitCode, 1);
    EXPECT_TRUE(ValidJson(some.out)) << some.out;
    EXPECT_LT(some.out.find("\"name\": \"heidi\""), some.out.find("\"name\": \"bob\""));
    EXPECT_EQ(some.out.find("nobody"), std::string::npos);
    EXPECT_NE(some.err.find("piped: no user nobody"), std::string::npos) << some.err;
    EXPECT_EQ(Cli({"users", "--details", "piped", "--format", "json"}).exitCode, 0);
}

TEST_F(CliGlftpd, SetUserSendsWhatThePageWould)
{
    SimulatorProcess sim;
    ASSERT_NE(sim.Port(), 0);
    AddSite("t", sim.Port());
    const std::vector<std::string> change = {
        "t",    "bob",           "name=robert",          "ratio=5",         "password=s3", "credits=3000000",
        "ip0=", "ip3=x@1.2.3.4", "groups=users friends", "tagline=New  tag"};
    std::vector<std::string> dry = {"set-user", "--dry-run"};
    dry.insert(dry.end(), change.begin(), change.end());
    const ProcessResult planned = Cli(dry);
    ASSERT_EQ(planned.exitCode, 0) << planned.err;
    // The plan renames first, and every later command uses the new name. The password is masked,
    // the tagline keeps its double blank, and only "friends" is sent for the groups. Credits are
    // multiplied by 1024: 3000000 × 1024 = 3072000000, which reads back as 3000000.0.
    const std::vector<std::string> expected = {"RENUSER bob robert",    "CHPASS robert ********",
                                               "CHANGE robert ratio 5", "CHANGE robert tagline New  tag",
                                               "CHGRP robert friends",  "CHANGE robert credits 3072000000"};
    auto withMasks = Lines(planned.out);
    ASSERT_GE(withMasks.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(withMasks.begin(), withMasks.begin() + 6), expected);
    // "ip0=" removes the mask stored in slot 0 (bob's "*@10." mask), and "ip3=" adds a new mask.
    EXPECT_EQ(withMasks[6].rfind("DELIP robert *@10.", 0), 0u) << withMasks[6];
    EXPECT_EQ(withMasks[7], "ADDIP robert x@1.2.3.4");
    // The dry run sends only the query for the current record.
    EXPECT_EQ(NewSiteCommands(sim), std::vector<std::string>{"USER bob"}) << "a dry run changes nothing";

    std::vector<std::string> real = {"set-user"};
    real.insert(real.end(), change.begin(), change.end());
    const ProcessResult sent = Cli(real);
    EXPECT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    EXPECT_EQ(sent.out.find("s3"), std::string::npos) << "the password is masked in the echo";
    auto commands = NewSiteCommands(sim);
    ASSERT_FALSE(commands.empty());
    commands.erase(commands.begin()); // the query
    // The commands recorded by the simulator match the dry-run listing line for line, masked
    // password included.
    EXPECT_EQ(commands, withMasks) << "exactly the planned sequence arrives";

    const ProcessResult robert = Cli({"user", "t", "robert"});
    EXPECT_NE(robert.out.find("\ncredits\t3000000.0\n"), std::string::npos) << robert.out;
    EXPECT_NE(robert.out.find("\ngroups\tusers friends\n"), std::string::npos);
    EXPECT_NE(robert.out.find("\nip0\tx@1.2.3.4\n"), std::string::npos) << "the simulator fills the first free slot";
}

TEST_F(CliGlftpd, ErrorsAndExitStatuses)
{
    SimulatorProcess sim;
    // This simulator logs on as bob rather than the default user.
    SimulatorProcess plainSim({"--login", "bob:bobpw"}); // bob is no siteop
    ASSERT_NE(sim.Port(), 0);
    ASSERT_NE(plainSim.Port(), 0);
    AddSite("t", sim.Port());
    AddSite("plain", plainSim.Port(), "glFTPD", "bob", "bobpw");
    // These two sites point at the glFTPD simulator under other daemon names, so their refusals
    // come from the daemon setting alone.
    AddSite("raiden", sim.Port(), "RaidenFTPD");
    AddSite("g6", sim.Port(), "G6");

    for (const char* command : {"users", "user", "set-user", "groups", "who", "stats", "group-credits"}) {
        const ProcessResult help = Cli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        // Each command's help exits 0 and starts its usage line with the global --config-dir
        // option.
        EXPECT_NE(help.out.find(std::string("usage: sitekeep-cli [--config-dir DIR] ") + command), std::string::npos);
    }
    // Status 64 means the arguments were refused before anything was changed. Status 1 means a
    // lookup found nothing, or the server refused the change.
    const struct
    {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{"users", "g6"}, 64},
        {{"users", "--deleted", "raiden"}, 64},
        {{"groups", "raiden"}, 64},
        {{"users", "t", "--format", "xml"}, 64},
        {{"users"}, 64},
        {{"user", "t"}, 64},
        {{"set-user", "t", "bob", "shoe_size=9"}, 64},
        {{"set-user", "t", "bob", "ratio"}, 64},
        {{"set-user", "t", "bob", "name=two words"}, 64},
        {{"set-user", "t", "bob", "credits=12abc"}, 64},
        {{"stats", "t", "TOPUP"}, 64},
        {{"stats", "t", "DAYUP", "--entries", "x"}, 64},
        {{"user", "t", "nobody"}, 1},
        {{"set-user", "plain", "carol", "ratio=1"}, 1},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args[0] << " " << (c.args.size() > 1 ? c.args.back() : "") << "\n" << r.err;
    }
    EXPECT_NE(Cli({"stats", "raiden", "DAYUP"}).err.find("needs a glFTPD site"), std::string::npos);
    EXPECT_NE(Cli({"user", "g6", "bob"}).err.find("needs a glFTPD, RaidenFTPD or IOFTPD site"), std::string::npos);
    // The plain user's change reached the server and was refused there.
    const auto recorded = plainSim.Recorded();
    // The refused change is recorded with its "SITE " prefix.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "SITE CHANGE carol ratio 1"), recorded.end());

    int closedPort = 0;
    {
        // The simulator closes when this scope ends, so connecting to its port fails later, and
        // that failure gives exit status 2.
        SimulatorProcess gone; // a port that was free a moment ago
        closedPort = gone.Port();
    }
    ASSERT_NE(closedPort, 0);
    AddSite("closed", closedPort);
    EXPECT_EQ(Cli({"users", "closed"}).exitCode, 2);
}

TEST_F(CliGlftpd, ALostConnectionIsNeitherATableNorAChange)
{
    // The listing stops half way: a cut table would pass for the whole one.
    ScriptedFtpServer cut;
    // The server sends one listing line and then drops the connection before the listing ends.
    cut.Logon("demo", "demo")
        .Expect("SITE USERS")
        .Send("200- Detailed User Listing...\r\n"
              "200- alice          friends   UL:    877MB DL:    758MB Credit:   11781MB\r\n")
        .CloseConnection();
    cut.Start();
    AddSite("cut", cut.Port());
    const ProcessResult users = Cli({"users", "cut"});
    EXPECT_TRUE(cut.Finish()) << cut.Report();
    EXPECT_EQ(users.exitCode, 2);
    // Nothing is printed on standard output, so a cut listing never appears as a table.
    EXPECT_EQ(users.out, "");
    EXPECT_NE(users.err.find("sitekeep-cli: cut: no users listing: Connection closed by the server\n"),
              std::string::npos)
        << users.err;

    // The connection goes after the first of two changes: the second is neither sent nor shown.
    ScriptedFtpServer lost;
    lost.Logon("demo", "demo")
        .Expect("SITE USER alice")
        .Send(ReplyFile("glftpd/user-alice.txt"))
        .Expect("SITE CHANGE alice ratio 5");
    // The connection resets right after the first change command arrives.
    lost.ResetConnection();
    lost.Start();
    AddSite("lost", lost.Port());
    const ProcessResult change = Cli({"set-user", "lost", "alice", "ratio=5", "tagline=Gone"});
    EXPECT_TRUE(lost.Finish()) << lost.Report();
    EXPECT_EQ(change.exitCode, 2);
    EXPECT_NE(change.err.find("sitekeep-cli: lost: changing alice: Connection lost ("), std::string::npos)
        << change.err;
    // The second change is neither sent nor reported on standard output.
    EXPECT_EQ(change.out.find("tagline"), std::string::npos) << change.out;
    // The last command the server saw is the first change.
    EXPECT_EQ(lost.Commands().back(), "SITE CHANGE alice ratio 5");
}

TEST_F(CliGlftpd, APasswordComesFromStandardInputOrWarns)
{
    const std::string warning = "sitekeep-cli: warning: a password on the command line can be read by every "
                                "local user; password=- reads it from standard input\n";
    struct Case
    {
        const char* what;
        std::string assignment;
        std::string input;
        std::string sent;
        bool warned;
    } cases[] = {
        {"from standard input", "password=-", "n3w pass\r\nnot read\n", "n3w pass", false},
        {"on the command line", "password=n3w", "", "n3w", true},
    };
    for (const Case& c : cases) {
        ScriptedFtpServer server;
        server.Logon("demo", "demo")
            .Expect("SITE USER alice")
            .Send(ReplyFile("glftpd/user-alice.txt"))
            .Expect("SITE CHPASS alice " + c.sent)
            .Reply("200 Password changed.")
            .Expect("QUIT")
            .Reply("221 Goodbye.");
        server.Start();
        AddSite(c.what, server.Port());
        const ProcessResult r = Cli({"set-user", c.what, "alice", c.assignment}, c.input);
        EXPECT_TRUE(server.Finish()) << c.what << server.Report();
        EXPECT_EQ(r.exitCode, 0) << c.what << r.err;
        // The password never appears on standard output, whichever way it was given.
        EXPECT_EQ(r.out.find(c.sent), std::string::npos) << c.what << r.out;
        EXPECT_EQ(r.err, c.warned ? warning : "") << c.what;
    }
    // No line to read is a usage error before anything is sent.
    const ProcessResult none = Cli({"set-user", "from standard input", "alice", "password=-"});
    // An empty standard input is a usage error.
    EXPECT_EQ(none.exitCode, 64);
    EXPECT_NE(none.err.find("no password line on standard input"), std::string::npos) << none.err;
}
