// The glFTPD data objects over the real control connection: a reply that did not come for the
// command just sent is never parsed as its reply.
#include "daemons/FtpSiteChannel.h"
#include "daemons/glftpd/GLUserData.h"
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

} // namespace
