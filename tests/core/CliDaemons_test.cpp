// sitekeep-cli's users, user and who on RaidenFTPD, ioFTPD and G6 sites, end to end against the
// daemon simulator.
#include "support/CliSiteTest.h"

#include <gtest/gtest.h>

using namespace sitekeep::test;

using CliDaemons = CliSiteTest;

TEST_F(CliDaemons, RaidenFtpd)
{
    // The simulator answers as RaidenFTPD. A zero port is treated as a simulator that did not
    // start.
    SimulatorProcess sim({"--daemon", "raidenftpd"});
    ASSERT_NE(sim.Port(), 0);
    AddSite("r", sim.Port(), "RaidenFTPD");

    const ProcessResult users = Cli({"users", "r"});
    ASSERT_EQ(users.exitCode, 0) << users.err;
    const auto lines = CompleteLines(users.out);
    // One header line plus nine users.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "name\tmemberships");
    EXPECT_EQ(lines[1], "alice\tfriends,users");

    const ProcessResult bob = Cli({"user", "r", "bob"});
    ASSERT_EQ(bob.exitCode, 0) << bob.err;
    // The user record prints one tab-separated key and value per line; speed and IP mask values
    // keep their text as the daemon gave it.
    for (const char* line : {"username\tbob\n", "class\tnormal\n", "ratio\t3\n", "comment\tUploads daily\n",
                             "upload_speed\t250 kb/s\n", "allowed_ips0\t*@10.148.214.*\n"})
        EXPECT_NE(bob.out.find(line), std::string::npos) << line << bob.out;
    const ProcessResult json = Cli({"user", "--format", "json", "r", "heidi"});
    EXPECT_TRUE(ValidJson(json.out)) << json.out;
    EXPECT_NE(json.out.find("\"available_credit\": \""), std::string::npos);
    // An empty IP list comes out as an empty JSON array rather than being left out.
    EXPECT_NE(json.out.find("\"denied_ips\": []"), std::string::npos) << json.out;

    const ProcessResult who = Cli({"who", "r"});
    // On RaidenFTPD the who output leaves the pid column empty.
    EXPECT_EQ(CompleteLines(who.out), (std::vector<std::string>{"pid\tuser", "\tbob", "\talice", "\terin", "\tdemo"}));

    // An unknown user gives exit status 1.
    EXPECT_EQ(Cli({"user", "r", "nobody"}).exitCode, 1);
    // Each RaidenFTPD query goes out after a "SYNC M2D", but WHO does not. The failed lookup for
    // "nobody" still reached the server.
    EXPECT_EQ(NewSiteCommands(sim),
              (std::vector<std::string>{"SYNC M2D", "LIST USER", "SYNC M2D", "USER bob", "SYNC M2D", "USER heidi",
                                        "WHO", "SYNC M2D", "USER nobody"}));
}

TEST_F(CliDaemons, IoFtpdAndG6)
{
    SimulatorProcess io({"--daemon", "ioftpd"});
    SimulatorProcess g6({"--daemon", "g6"});
    ASSERT_NE(io.Port(), 0);
    ASSERT_NE(g6.Port(), 0);
    AddSite("io", io.Port(), "IOFTPD");
    AddSite("g6", g6.Port(), "G6");

    const ProcessResult users = Cli({"users", "io", "--format", "json"});
    ASSERT_EQ(users.exitCode, 0) << users.err;
    EXPECT_TRUE(ValidJson(users.out)) << users.out;
    EXPECT_NE(users.out.find("\"name\": \"alice\", \"group\": \"friends\", \"week_up\": \"517MB\""), std::string::npos)
        << users.out;

    const ProcessResult bob = Cli({"user", "io", "bob"});
    ASSERT_EQ(bob.exitCode, 0) << bob.err;
    for (const char* line :
         {"login\tbob\n", "tagline\tNever sleeps\n", "credits\t8936\n", "ip1\t*@10.148.214.*\n", "ip8\t\n"})
        EXPECT_NE(bob.out.find(line), std::string::npos) << line << bob.out;
    // The ioFTPD record is printed without any password field.
    EXPECT_EQ(bob.out.find("password"), std::string::npos);

    for (const char* site : {"io", "g6"}) {
        const ProcessResult who = Cli({"who", site});
        EXPECT_EQ(who.exitCode, 0) << who.err;
        // On both daemons, the first row after the header is bob's session with pid 12001.
        EXPECT_EQ(CompleteLines(who.out).at(1), "12001\tbob") << who.out;
    }
    // G6 received only WHO, and ioFTPD lists users with "USERS" and reads a record with "UINFO".
    EXPECT_EQ(NewSiteCommands(io), (std::vector<std::string>{"USERS", "UINFO bob", "WHO"}));
    EXPECT_EQ(NewSiteCommands(g6), (std::vector<std::string>{"WHO"}));

    // Exit status 64 marks a usage refusal: users on G6 and --deleted on ioFTPD.
    EXPECT_EQ(Cli({"users", "g6"}).exitCode, 64);
    EXPECT_EQ(Cli({"users", "--deleted", "io"}).exitCode, 64);
}
