// The glFTPD data objects over a scripted channel: what they send, and that the tables change only
// for commands the server accepted.
#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLSiteData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/GroupCommands.h"
#include "daemons/glftpd/UserChange.h"
#include "daemons/glftpd/UserCommands.h"
#include "daemons/glftpd/UserDetailsFetch.h"
#include "store/AppSettings.h"
#include "support/ScriptedSiteChannel.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace sitekeep;
using sitekeep::test::ScriptedSiteChannel;

namespace {

// Drives the glFTPD data objects against ScriptedSiteChannel, which answers each exact command
// text with a scripted reply and records what was sent and whether it was shown. GLUserData and
// GLGroupData load and hold the user and group tables. GLCommandRunner sends a plan through the
// channel and updates those tables only for accepted commands. GLSiteData and FetchUserDetails
// read the site page and user details. The GLData fixture builds all of these on one channel, so
// sends and table changes can be checked together; tests that need the tables call Load first.
// Fixture reads a reply file from the glftpd test data.
std::string Fixture(const std::string& name)
{
    return sitekeep::test::DataFile("glftpd/" + name);
}

class GLData : public ::testing::Test
{
protected:
    // Replies are keyed by the full command text. Commands with no scripted reply are counted as
    // accepted in the runs below.
    GLData()
    {
        channel.replies["USERS"] = Fixture("users.txt");
        channel.replies["USERS DELETED"] = Fixture("users-deleted.txt");
        channel.replies["GROUPS"] = Fixture("groups.txt");
        channel.replies["USER heidi"] = Fixture("user-heidi.txt");
        channel.replies["USER alice"] = Fixture("user-alice.txt");
        channel.replies["USER nobody"] = "550 User nobody does not exist.\n";
    }

    // Loads both tables, then clears the channel's records so each test sees only its own sends
    // and shown flags.
    void Load()
    {
        ASSERT_TRUE(users.LoadUserTables());
        ASSERT_TRUE(groups.LoadGroups());
        channel.sent.clear();
        channel.shownFlags.clear();
    }

    // Reads the member count column of the named group, which is held as text.
    std::string Count(const std::string& group) const
    {
        return groups.Groups()[static_cast<size_t>(groups.FindGroup(group))].memberCount;
    }

    ScriptedSiteChannel channel;
    // The command names are passed directly here; the settings test at the end builds them from
    // AppSettings instead.
    GLUserData users{channel, "USER", "USERS"};
    GLGroupData groups{channel, "GROUPS"};
    // The runner shares the channel and both tables, so accepted commands change the same tables
    // the tests read.
    GLCommandRunner runner{channel, users, groups};
};

} // namespace

TEST_F(GLData, TablesComeFromBothListings)
{
    Load();
    EXPECT_EQ(users.ActiveUsers().Count(), 9);
    EXPECT_EQ(users.DeletedUsers().Count(), 2);
    EXPECT_EQ(groups.GroupCount(), 6);
    EXPECT_EQ(groups.PrivateGroupCount(), 2);
    EXPECT_EQ(groups.PrivateGroupNames(), (std::vector<std::string>{"*STAFF", "*VIP"}));

    // A rejected USERS reply empties both tables and skips the deleted-users listing.
    channel.replies["USERS"] = "500 no\n";
    EXPECT_FALSE(users.LoadUserTables());
    EXPECT_EQ(users.ActiveUsers().Count(), 0);
    EXPECT_EQ(users.DeletedUsers().Count(), 0);
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"USERS"})) << "no deleted pass without the listing";

    // While disconnected, both loads send nothing and fail, and the group table keeps its six
    // rows.
    channel.connected = false;
    channel.sent.clear();
    EXPECT_FALSE(users.LoadUserTables());
    EXPECT_FALSE(groups.LoadGroups());
    EXPECT_TRUE(channel.sent.empty());
    EXPECT_EQ(groups.GroupCount(), 6) << "not connected changes nothing";
}

TEST_F(GLData, QueryRefreshesTheUsersRow)
{
    Load();
    // QueryUser sends the user command unshown and fills the details of that user's row.
    const auto heidi = users.QueryUser("heidi");
    ASSERT_TRUE(heidi);
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"USER heidi"}));
    EXPECT_EQ(channel.shownFlags, (std::vector<bool>{false}));
    const int row = users.ActiveUsers().Find("heidi");
    EXPECT_TRUE(users.ActiveUsers().Details(row).loaded);
    EXPECT_EQ(users.ActiveUsers().Details(row).privateGroup, "*STAFF");
    EXPECT_EQ(users.ActiveUsers().Details(row).lastSeen, "2026-10-23 15:00:21");

    EXPECT_FALSE(users.QueryUser("nobody"));
    EXPECT_EQ(users.CurrentRecord().name, "heidi") << "a failed query keeps the record";
    EXPECT_FALSE(users.QueryUser(""));
    EXPECT_EQ(channel.sent.size(), 2u) << "an empty name sends nothing";

    // QueryUserDetails returns the row it filled, or -1 for a name not in the table. In that case
    // the current record is also left as it was.
    channel.replies["USER ghost"] = Fixture("user-heidi.txt");
    EXPECT_EQ(users.QueryUserDetails("ghost"), -1) << "a user outside the table changes no row";
    EXPECT_EQ(users.CurrentRecord().name, "heidi");
    EXPECT_EQ(users.QueryUserDetails("heidi"), row);
}

TEST_F(GLData, TablesChangeOnlyForAcceptedCommands)
{
    Load();
    GLUserRecord old = *users.QueryUser("heidi");
    GLUserRecord form = old;
    form.name = "hilda";
    form.credits = "1000";
    form.groups = "siteops users";
    form.ratio = "9";
    channel.replies["CHANGE hilda ratio 9"] = "550 Invalid number: 9\n";
    channel.sent.clear();
    channel.shownFlags.clear();
    // Only the ratio command is scripted to fail, so 3 of the 4 commands are accepted and the
    // rejection text joins the command with its reply.
    const RunResult changed = runner.Run(BuildUserChange(old, form));
    EXPECT_EQ(changed.total, 4);
    EXPECT_EQ(changed.accepted, 3);
    EXPECT_EQ(changed.rejected, (std::vector<std::string>{"CHANGE hilda ratio 9: 550 Invalid number: 9"}));
    EXPECT_FALSE(changed.AllAccepted());
    EXPECT_EQ(users.ActiveUsers().Find("heidi"), -1);
    const int row = users.ActiveUsers().Find("hilda");
    ASSERT_GE(row, 0);
    // The accepted rename moved the row to hilda. 1000 MB is 1024000 KB, which shows as 1.0 in the
    // credits column.
    EXPECT_EQ(users.ActiveUsers().Row(row).credits, "1.0");
    EXPECT_EQ(Count("users"), "6");
    EXPECT_EQ(channel.shownFlags, (std::vector<bool>(4, true))) << "changes are shown and recorded";

    // A rejected rename stops the change: its commands name the new user, who may be someone else.
    form = *users.QueryUser("alice");
    const GLUserRecord aliceBefore = form;
    form.name = "bob";
    form.ratio = "7";
    channel.replies["RENUSER alice bob"] = "550 User bob already exists.\n";
    channel.sent.clear();
    const RunResult halted = runner.Run(BuildUserChange(aliceBefore, form));
    // Only RENUSER goes out, and the ratio change after it is counted as not sent.
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"RENUSER alice bob"}));
    EXPECT_TRUE(halted.halted);
    EXPECT_EQ(halted.sent, 1);
    EXPECT_GE(users.ActiveUsers().Find("alice"), 0);
    EXPECT_EQ(RunSummary(halted), "0 of 2 commands accepted, 1 not sent. Rejected: RENUSER alice bob: 550 User "
                                  "bob already exists.");

    // A change of only the leech slots has no commands, so the summary carries the plan's notice.
    GLUserRecord leech = aliceBefore;
    leech.leechSlots = "9";
    EXPECT_EQ(RunSummary(runner.Run(BuildUserChange(aliceBefore, leech))),
              "0 of 0 commands accepted. Leech slots are sent with the group-admin slots: change those too to send "
              "them.");

    // bob's DELUSER is rejected and carol's is accepted, so only carol moves to the end of the
    // deleted table.
    channel.replies["DELUSER bob"] = "550 User bob is already deleted.\n";
    runner.Run(UserCommands::Delete({"bob", "carol"}, false));
    EXPECT_GE(users.ActiveUsers().Find("bob"), 0) << "a rejected DELUSER keeps the row";
    EXPECT_EQ(users.ActiveUsers().Find("carol"), -1);
    EXPECT_EQ(users.DeletedUsers().Row(users.DeletedUsers().Count() - 1).name, "carol");

    // An accepted READD appends frank to the active table, and PURGE <ALL> empties the deleted
    // table.
    runner.Run(UserCommands::ReAdd("frank"));
    EXPECT_EQ(users.ActiveUsers().Row(users.ActiveUsers().Count() - 1).name, "frank");
    runner.Run(UserCommands::Purge("<ALL>"));
    EXPECT_EQ(users.DeletedUsers().Count(), 0);

    // An accepted GIVE of 1000 MB adds 1.024 to alice's column, which then shows 12.8. The
    // rejected TAKE leaves it unchanged.
    runner.Run(UserCommands::Credits(true, {"alice"}, "1000"));
    EXPECT_EQ(users.ActiveUsers().Row(users.ActiveUsers().Find("alice")).credits, "12.8");
    channel.replies["TAKE alice 1024000"] = "550 alice does not have enough credits.\n";
    runner.Run(UserCommands::Credits(false, {"alice"}, "1000"));
    EXPECT_EQ(users.ActiveUsers().Row(users.ActiveUsers().Find("alice")).credits, "12.8");

    // An accepted GADDUSER adds a row with zero counts and 0.0 credits, and raises the friends
    // count.
    runner.Run(UserCommands::AddUser("friends", "newbie", "pw", {}));
    const int added = users.ActiveUsers().Find("newbie");
    ASSERT_GE(added, 0);
    EXPECT_EQ(users.ActiveUsers().Row(added), (UserRow{"newbie", "friends", "0", "0", "0.0"}));
    EXPECT_EQ(Count("friends"), "2");
}

TEST_F(GLData, GroupsChangeWithTheDaemonsSuccessWords)
{
    Load();
    // Groups are added or removed only when the reply holds the daemon's success words; the plain
    // 200 for Odd adds nothing.
    channel.replies["GRPADD Testers People"] = "200 Group (Testers) successfully added.\n";
    channel.replies["GRPADD Odd x"] = "200 Command Successful.\n"; // a 2xx without the words
    runner.Run(GroupCommands::Add("Testers", "People"));
    runner.Run(GroupCommands::Add("Odd", "x"));
    EXPECT_GE(groups.FindGroup("Testers"), 0);
    EXPECT_EQ(groups.FindGroup("Odd"), -1);

    GLGroupForm form;
    form.oldName = "Testers";
    form.newName = "Checkers";
    form.oldDescription = "People";
    form.newDescription = "Checking people";
    // The rename is accepted unscripted while GRPNFO is rejected, so the row has the new name and
    // the old description.
    channel.replies["GRPNFO Checkers Checking people"] = "550 Group Checkers does not exist.\n";
    runner.Run(GroupCommands::Change(form));
    const int index = groups.FindGroup("Checkers");
    ASSERT_GE(index, 0);
    EXPECT_EQ(groups.Groups()[static_cast<size_t>(index)].description, "People");

    channel.replies["GRPDEL Checkers"] = "200 Group (Checkers) successfully deleted.\n";
    runner.Run(GroupCommands::Delete("Checkers"));
    EXPECT_EQ(groups.FindGroup("Checkers"), -1);

    // Each accepted DELUSER lowers the users count by one.
    runner.Run(GroupCommands::DeleteUsers("users", {"bob", "carol"}, false));
    EXPECT_EQ(Count("users"), "3");
}

TEST_F(GLData, StopsAndLostConnections)
{
    Load();
    const GLCommandPlan plan = UserCommands::Credits(true, {"alice", "bob", "carol"}, "1");
    std::vector<std::string> seen;
    // The callback sees each command before it is sent, and returning false stops the run there.
    // Index 2 returns false, so two commands are sent though three were seen.
    const RunResult stopped = runner.Run(plan, [&](int index, int total, const GLCommand& next) {
        seen.push_back(std::to_string(index + 1) + " of " + std::to_string(total) + ": " + next.shown);
        return index < 2;
    });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.sent, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 of 3: GIVE alice 1024", "2 of 3: GIVE bob 1024",
                                              "3 of 3: GIVE carol 1024"}));

    // A refused plan sends nothing, and its summary is the refusal alone.
    const RunResult refused = runner.Run(UserCommands::Credits(true, {"alice"}, "lots"));
    EXPECT_FALSE(refused.refusal.empty());
    EXPECT_EQ(refused.sent, 0);
    EXPECT_EQ(RunSummary(refused), refused.refusal);
    EXPECT_EQ(RunSummary(stopped), "Stopped: 2 of 3 commands accepted, 1 not sent.");
    // A single command is counted in the singular.
    EXPECT_EQ(RunSummary(runner.Run(UserCommands::ShowUser("bob"))), "1 of 1 command accepted.");
    EXPECT_EQ(channel.sent.back(), "USER bob");

    channel.sent.clear();
    // dropAfter 1 lets one command be answered. The second is sent and fails with a network error,
    // and the third is never sent.
    channel.dropAfter = 1;
    const RunResult lost = runner.Run(plan);
    EXPECT_TRUE(lost.connectionLost);
    EXPECT_EQ(lost.sent, 2);
    EXPECT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(RunSummary(lost), "Connection lost: 1 of 3 commands accepted, 1 not sent. Rejected: GIVE bob 1024: "
                                "Network error");
}

TEST_F(GLData, SitePageReadings)
{
    channel.replies["SWHO"] = Fixture("swho.txt");
    channel.replies["ALUP 5"] = Fixture("alup.txt");
    GLSiteData site(channel, "SWHO", "USERS");
    const auto online = site.Online();
    ASSERT_TRUE(online);
    EXPECT_EQ(online->size(), 4u);
    // Statistics returns the sum of the megabyte figures in the ALUP listing for count 5.
    EXPECT_EQ(site.Statistics(*FindStatisticsKind("ALUP"), "5", "<ALL>"), 1247 + 877 + 605 + 489 + 419);
    const auto credits = site.GroupCredits({"siteops", "Empty"});
    ASSERT_TRUE(credits);
    // The siteops credits are the sum of two megabyte figures from the listing. Empty has none and
    // reads 0.0 GB.
    EXPECT_EQ(credits->rows[0].megabytes, 11699 + 16985);
    EXPECT_EQ(credits->rows[1].text, "0.0 GB");
    // Only the statistics command is sent as shown.
    EXPECT_EQ(channel.shownFlags, (std::vector<bool>{false, true, false}));
    channel.connected = false;
    EXPECT_FALSE(site.Online());
}

TEST_F(GLData, PeriodSummaryReadsEachPeriodsDownloadsThenUploads)
{
    // ALDN and ALUP both get the same table. DAYDN has no script, and its plain accepting reply
    // carries no table.
    channel.replies["ALUP 5"] = Fixture("alup.txt");
    channel.replies["ALDN 5"] = Fixture("alup.txt");
    channel.replies["WKUP 5"] = "500 WKUP: no statistics.\n";
    GLSiteData site(channel, "SWHO", "USERS");
    const auto periods = site.PeriodSummary("5");
    // Each period is read downloads first, then uploads, from day through all-time, and every
    // command is shown.
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"DAYDN 5", "DAYUP 5", "WKDN 5", "WKUP 5", "MONTHDN 5",
                                                      "MONTHUP 5", "ALDN 5", "ALUP 5"}));
    EXPECT_EQ(channel.shownFlags, std::vector<bool>(8, true));
    const int64_t all = 1247 + 877 + 605 + 489 + 419;
    EXPECT_EQ(periods[3].download, all);
    // Traffic adds the two figures and is empty when either one is missing.
    EXPECT_EQ(periods[3].Traffic(), 2 * all);
    EXPECT_FALSE(periods[0].download) << "a 2xx reply without the table is no sum: the box stays";
    EXPECT_FALSE(periods[0].Traffic());
    EXPECT_FALSE(periods[1].upload) << "a rejected list is not read";
    EXPECT_FALSE(periods[1].Traffic());

    channel.sent.clear();
    channel.dropAfter = 2;
    // An empty count sends the commands bare. With dropAfter 2, the third command fails and the
    // rest are skipped.
    const auto lost = site.PeriodSummary("");
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"DAYDN", "DAYUP", "WKDN"}));
    EXPECT_FALSE(lost[2].download);
}

TEST_F(GLData, FetchingDetailsQueriesOneUserAfterAnother)
{
    Load();
    ASSERT_TRUE(users.QueryUser("heidi"));
    const UserTable& active = users.ActiveUsers();
    // Without the flag, only rows whose details are not yet loaded are listed, so heidi, queried
    // above, is left out. With the flag, every row is listed.
    const std::vector<std::string> notLoaded = UsersToQuery(active, false);
    EXPECT_EQ(notLoaded.size(), static_cast<size_t>(active.Count() - 1));
    EXPECT_EQ(std::count(notLoaded.begin(), notLoaded.end(), "heidi"), 0);
    EXPECT_EQ(UsersToQuery(active, true).size(), static_cast<size_t>(active.Count()));

    channel.sent.clear();
    channel.shownFlags.clear();
    std::vector<int> rows;
    std::vector<std::string> seen;
    QueryProgress progress;
    progress.show = [&](int index, int total, const std::string& shown) {
        seen.push_back(std::to_string(index + 1) + " of " + std::to_string(total) + ": " + shown);
    };
    // Each user is queried unshown in turn. show is called for every step, but the row callback
    // only for rows that were filled, so nobody adds no row.
    const DetailsFetchResult result =
        FetchUserDetails(channel, users, {"alice", "nobody", "heidi"}, progress, [&](int row) { rows.push_back(row); });
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"USER alice", "USER nobody", "USER heidi"}));
    EXPECT_EQ(channel.shownFlags, std::vector<bool>(3, false));
    EXPECT_EQ(seen, (std::vector<std::string>{"1 of 3: alice", "2 of 3: nobody", "3 of 3: heidi"}));
    EXPECT_EQ(rows, (std::vector<int>{active.Find("alice"), active.Find("heidi")}));
    EXPECT_TRUE(active.Details(active.Find("alice")).loaded);
    EXPECT_EQ(RunSummary(result), "Details of 2 of 3 users read. No record for nobody");

    channel.sent.clear();
    // The first member of the progress decides whether to query index i. Index 1 returns false, so
    // only alice is queried.
    const DetailsFetchResult stopped =
        FetchUserDetails(channel, users, {"alice", "heidi"}, {[](int index) { return index < 1; }, {}}, {});
    EXPECT_EQ(channel.sent, std::vector<std::string>{"USER alice"});
    EXPECT_EQ(RunSummary(stopped), "Stopped: details of 1 of 2 users read, 1 not queried.");

    channel.sent.clear();
    // dropAfter 0 makes the first query fail as a lost connection, and the remaining users are not
    // queried.
    channel.dropAfter = 0;
    const DetailsFetchResult lost = FetchUserDetails(channel, users, {"alice", "heidi"}, {}, {});
    EXPECT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(RunSummary(lost), "Connection lost: details of 0 of 2 users read, 1 not queried. No record for alice");
}

TEST_F(GLData, RejectedGroupRenameOrDescriptionStopsThatGroupsCommands)
{
    Load();
    // Two groups changed at once: friends is to become users (which exists), couriers gets a new
    // description the server refuses; glftpd goes through.
    GLCommandPlan plan;
    // The plan holds five commands: friends' rename and credits, couriers' description and
    // credits, and glftpd's credits.
    for (const std::string name : {"friends", "couriers", "glftpd"}) {
        GLGroupForm form;
        form.oldName = name;
        form.newName = name == "friends" ? "users" : name;
        form.oldDescription = "old";
        form.newDescription = name == "couriers" ? "new" : "old";
        form.credits = "1";
        AppendPlan(plan, GroupCommands::Change(form));
    }
    channel.replies["GRPREN friends users"] = "550 Group users already exists.\n";
    channel.replies["GRPNFO couriers new"] = "550 Group couriers does not exist.\n";
    // A rejected rename or description halts only its own group's later commands. So friends' and
    // couriers' credits are not sent while glftpd's is, and the summary names the first rejection
    // and marks that there are more.
    const RunResult result = runner.Run(plan);
    EXPECT_EQ(channel.sent,
              (std::vector<std::string>{"GRPREN friends users", "GRPNFO couriers new", "CHANGE =glftpd credits 1024"}));
    EXPECT_TRUE(result.halted);
    EXPECT_EQ(RunSummary(result), "1 of 5 commands accepted, 2 not sent. Rejected: GRPREN friends users: 550 "
                                  "Group users already exists. (and more)");
    EXPECT_GE(groups.FindGroup("friends"), 0) << "the rejected rename leaves the table alone";
}

TEST(GLDataSettings, CommandNamesAreReadWhenTheyAreSent)
{
    ScriptedSiteChannel channel;
    AppSettings settings;
    settings.usercommand = "USER";
    settings.userscommand = "USERS";
    settings.groupscommand = "GROUPS";
    // The sends below must use the names as they stand when each command is sent, not when the
    // objects were built.
    GLUserData users(channel, settings);
    GLGroupData groups(channel, settings);
    // Edited in the settings after the pages were built.
    settings.usercommand = "XUSER";
    settings.userscommand = "XUSERS";
    settings.groupscommand = "XGROUPS";
    users.QueryUser("bob");
    users.LoadUserTables();
    groups.LoadGroups();
    EXPECT_EQ(channel.sent, (std::vector<std::string>{"XUSER bob", "XUSERS", "XGROUPS"}));
}
