// The glFTPD parsers read what the simulator prints, over a real connection.
#include "daemons/glftpd/GroupCredits.h"
#include "daemons/glftpd/GroupsListingParser.h"
#include "daemons/glftpd/OnlineList.h"
#include "daemons/glftpd/SiteStatistics.h"
#include "daemons/glftpd/UserReplyParser.h"
#include "daemons/glftpd/UsersListingParser.h"
#include "net/FtpControl.h"
#include "store/SiteEntry.h"
#include "support/SimulatorProcess.h"

#include <gtest/gtest.h>

using namespace sitekeep;
using sitekeep::test::SimulatorProcess;

namespace {

// Logs in to a running simulator and sends site commands over one control connection for the whole
// test.
class GLSimulator : public ::testing::Test
{
protected:
    // Describes the simulator as a glFTPD site on the loopback address, using the demo login in
    // passive mode. A port of 0 means the process did not come up.
    void Open(SimulatorProcess& sim)
    {
        ASSERT_NE(sim.Port(), 0) << "the simulator did not start";
        SiteEntry site;
        site.ip = "127.0.0.1";
        site.port = std::to_string(sim.Port());
        site.user = "demo";
        site.passw = "demo";
        site.ftpd = "glFTPD";
        site.passive = 1;
        ASSERT_TRUE(m_ftp.Connect(site)) << m_ftp.m_status;
    }

    // Sends one site command and returns the reply text. A failed send is recorded, but its reply
    // is still returned, so the parsers see whatever came back.
    std::string Reply(const std::string& command)
    {
        EXPECT_TRUE(m_ftp.SendSiteCommandUnrecorded(command, false, false)) << command << ": " << m_ftp.m_status;
        return m_ftp.m_reply;
    }

    FtpControl m_ftp;
};

} // namespace

TEST_F(GLSimulator, ListingsAndRecordsAgree)
{
    SimulatorProcess sim;
    Open(sim);
    // The simulator's listing holds nine users. Each is then queried one by one, so its record can
    // be checked against its listing row.
    const auto listed = ParseUsersListing(Reply("USERS"));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 9u);
    for (const ListedUser& user : *listed) {
        const auto record = ParseUserReply(Reply("USER " + user.name), user.name);
        ASSERT_TRUE(record) << user.name;
        // The record's first group must be the group the listing shows.
        EXPECT_EQ(record->groups.substr(0, record->groups.find(' ')), user.group) << user.name;
        // The box shows credits in megabytes with one decimal; the listing the whole megabytes.
        EXPECT_EQ(record->credits.substr(0, record->credits.find('.')), std::to_string(user.creditMegabytes));
        // A converted last-seen date has the form YYYY-MM-DD HH:MM:SS, which is 19 characters.
        EXPECT_EQ(SortableLastSeen(record->lastSeen).size(), 19u) << record->lastSeen;
        EXPECT_NE(record->groupSlots, "");
        for (const std::string& mask : record->ip)
            EXPECT_EQ(mask.find("IP"), std::string::npos) << mask;
    }
    const auto alice = ParseUserReply(Reply("USER alice"), "alice");
    EXPECT_EQ(alice->tagline, "Hello big world");
    EXPECT_EQ(alice->groupSlots + "/" + alice->leechSlots, "3/1");
    EXPECT_EQ(alice->weeklyAllotment, "100");
    const auto heidi = ParseUserReply(Reply("USER heidi"), "heidi");
    EXPECT_EQ(heidi->ip[4], "heidi@*.example.org");
    EXPECT_EQ(heidi->ip[2], "");
    // If the query for an unknown user succeeds, the parser gets empty text; otherwise it gets the
    // error reply. Either way there must be no record.
    EXPECT_FALSE(
        ParseUserReply(m_ftp.SendSiteCommandUnrecorded("USER nobody", false, false) ? "" : m_ftp.m_reply, "nobody"));

    const auto deleted = ParseUsersListing(Reply("USERS DELETED"));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->size(), 2u);

    const auto groups = ParseGroupsListing(Reply("GROUPS"));
    ASSERT_TRUE(groups);
    EXPECT_TRUE(groups->privateSectionReached);
    std::vector<std::string> names;
    // Each group's member count must match the number of users that the filtered listing "USERS
    // =name" returns.
    for (const GroupRow& group : groups->groups) {
        names.push_back(group.name);
        const auto members = ParseUsersListing(Reply("USERS =" + group.name));
        ASSERT_TRUE(members) << group.name;
        EXPECT_EQ(group.memberCount, std::to_string(members->size())) << group.name;
    }
    const auto credits = ComputeGroupCredits(Reply("USERS"), names);
    ASSERT_TRUE(credits);
    int64_t total = 0;
    for (const ListedUser& user : *listed)
        total += user.creditMegabytes;
    EXPECT_EQ(credits->totalMegabytes, total) << "every listed user's group is a listed group";

    const auto online = ParseOnlineList(Reply("SWHO"));
    ASSERT_TRUE(online);
    ASSERT_EQ(online->size(), 4u);
    EXPECT_EQ(online->back().user, "demo");

    // Each statistics command is sent with 10 entries and no group filter, then summed at its
    // kind's column. Only ALUP has a known total here: the uploads of the listed users.
    for (const char* word : {"ALUP", "DAYDN", "GPAL", "GPWD"}) {
        const auto kind = FindStatisticsKind(word);
        const int64_t sum = SumStatistics(Reply(StatisticsCommand(*kind, "10", "<ALL>")), kind->column);
        EXPECT_GE(sum, 0) << word;
        if (std::string(word) == "ALUP") {
            int64_t uploaded = 0;
            for (const ListedUser& user : *listed)
                uploaded += std::stoll(user.uploaded);
            EXPECT_EQ(sum, uploaded) << "all nine users fit in ten entries";
        }
    }
}

TEST_F(GLSimulator, OlderReleaseWithoutSlotsLine)
{
    // Started as release 2.00, whose user box has no slots line. Both slot fields stay empty while
    // the fields around them still read.
    SimulatorProcess sim({"--glftpd-version", "2.00"});
    Open(sim);
    const auto alice = ParseUserReply(Reply("USER alice"), "alice");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->groupSlots, "");
    EXPECT_EQ(alice->leechSlots, "");
    EXPECT_EQ(alice->tagline, "Hello big world");
}
