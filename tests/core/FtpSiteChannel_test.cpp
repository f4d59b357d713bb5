// The glFTPD data objects over the real control connection: a reply that did not come for the
// command just sent is never parsed as its reply.
#include "daemons/FtpSiteChannel.h"
#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserCommands.h"
#include "net/FtpControl.h"
#include "store/SiteEntry.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace sitekeep;
using sitekeep::test::ScriptedFtpServer;

namespace {

TEST(FtpSiteChannel, OnlyTheWholeReplyToTheLastCommandIsRead)
{
    const std::string alice = test::ReplyFile("glftpd/user-alice.txt");
    ScriptedFtpServer server;
    server.Logon("bob", "secret").Expect("SITE USER alice").Send(alice);
    // The users listing stops half way.
    server.Expect("SITE USERS").Send(test::ReplyFile("glftpd/users.txt").substr(0, 200)).CloseConnection();
    server.Start();

    FtpControl ftp;
    ftp.SetTimeouts(2s, 2s);
    ASSERT_TRUE(ftp.Connect(test::LoopbackSite("alpha", server.Port(), "bob", "secret")));
    FtpSiteChannel channel(ftp);
    GLUserData users(channel, "USER", "USERS");
    ASSERT_TRUE(users.QueryUser("alice"));
    // Refused before anything is written: alice's reply is still the connection's last one.
    EXPECT_FALSE(users.QueryUser("carol\r\nDELUSER alice"));
    EXPECT_FALSE(users.QueryUser(std::string("ca\0rol", 6)));
    EXPECT_TRUE(channel.Connected());

    EXPECT_FALSE(users.LoadUserTables(GLUserData::Listings::ActiveOnly));
    EXPECT_FALSE(channel.Connected());
    EXPECT_EQ(users.ActiveUsers().Count(), 0);
    EXPECT_FALSE(users.QueryUser("alice")) << "nothing is sent on a lost connection";
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(server.Commands().size(), 4u);
}

// Only a 2xx reply accepts a command: a preliminary 1xx or an intermediate 3xx leaves the local tables
// as they were. A server that quotes the command it rejects does not bring its password into the
// run's summary.
TEST(FtpSiteChannel, OnlyA2xxReplyChangesTheTablesAndNoSecretIsShown)
{
    const std::string adduser = "SITE GADDUSER couriers newbie s3cret *@127.0.0.1";
    ScriptedFtpServer server;
    server.Logon("bob", "secret");
    server.Expect("SITE USERS").Send(test::ReplyFile("glftpd/users.txt"));
    server.Expect("SITE GROUPS").Send(test::ReplyFile("glftpd/groups.txt"));
    const std::string notAccepted[] = {"150 Adding the user.", "331 Password required for newbie.",
                                       "350 Requested action pending further information.",
                                       "500 '" + adduser + "': command not understood."};
    for (const std::string& reply : notAccepted)
        server.Expect(adduser).Reply(reply);
    server.Expect(adduser).Reply("200 User added.");
    server.Start();

    FtpControl ftp;
    ftp.SetTimeouts(2s, 2s);
    ASSERT_TRUE(ftp.Connect(test::LoopbackSite("alpha", server.Port(), "bob", "secret")));
    FtpSiteChannel channel(ftp);
    GLUserData users(channel, "USER", "USERS");
    GLGroupData groups(channel, "GROUPS");
    ASSERT_TRUE(users.LoadUserTables(GLUserData::Listings::ActiveOnly));
    ASSERT_TRUE(groups.LoadGroups());
    const int usersBefore = users.ActiveUsers().Count();
    const int couriers = groups.FindGroup("couriers");
    ASSERT_GE(couriers, 0);
    const std::string membersBefore = groups.Groups()[static_cast<size_t>(couriers)].memberCount;

    GLCommandRunner runner(channel, users, groups);
    const GLCommandPlan plan = UserCommands::AddUser("couriers", "newbie", "s3cret", {"*@127.0.0.1"});
    ASSERT_FALSE(plan.Refused()) << plan.refusal;
    for (const std::string& reply : notAccepted) {
        const RunResult result = runner.Run(plan);
        EXPECT_EQ(result.accepted, 0) << reply;
        EXPECT_EQ(users.ActiveUsers().Find("newbie"), -1) << reply;
        EXPECT_EQ(users.ActiveUsers().Count(), usersBefore) << reply;
        EXPECT_EQ(groups.Groups()[static_cast<size_t>(couriers)].memberCount, membersBefore) << reply;
        const std::string summary = RunSummary(result);
        EXPECT_NE(summary.find("Rejected: GADDUSER couriers newbie ********"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("s3cret"), std::string::npos) << summary;
    }
    const RunResult added = runner.Run(plan);
    EXPECT_EQ(added.accepted, 1);
    EXPECT_GE(users.ActiveUsers().Find("newbie"), 0);
    EXPECT_EQ(users.ActiveUsers().Count(), usersBefore + 1);
    EXPECT_TRUE(server.Finish()) << server.Report();
}

} // namespace
