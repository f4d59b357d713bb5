/*
 * Tests running command plans over a scripted channel, and the user data that RaidenUserData and
 * IOUserData keep from server replies. ScriptedSiteChannel answers from canned replies keyed by
 * command word. It records each sent text and whether it was shown, and can reject named commands,
 * drop the connection after a count, or act disconnected. The tests check that cached lists and
 * records change only for commands the server accepted, and that failed loads leave them empty.
 */
#include "daemons/CommandRunner.h"
#include "daemons/ioftpd/IOUserData.h"
#include "daemons/raidenftpd/RaidenUserData.h"
#include "support/ScriptedSiteChannel.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <map>

using namespace sitekeep;
using sitekeep::test::DataFile;
using sitekeep::test::ScriptedSiteChannel;

namespace {

using Texts = std::vector<std::string>;

} // namespace

// A rejection does not end the run: the rejected command is logged as "text: reply" and only
// accepted commands reach the callback. Plan commands are sent with the shown flag set.
TEST(RunPlan, GoesOnAfterARejectionStopsWhenAskedAndWhenTheConnectionIsGone)
{
    CommandPlan plan;
    for (const char* text : {"A 1", "B 2", "C 3"})
        plan.Add(text);

    ScriptedSiteChannel channel;
    channel.Reject("A 1");
    Texts accepted;
    RunResult result = RunPlan(channel, plan, {}, [&](const SiteCommand& c) { accepted.push_back(c.text); });
    EXPECT_EQ(channel.sent, (Texts{"A 1", "B 2", "C 3"}));
    EXPECT_EQ(channel.shownFlags, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(accepted, (Texts{"B 2", "C 3"}));
    EXPECT_EQ(result.rejected, Texts{"A 1: 500 command failed."});
    EXPECT_FALSE(result.AllAccepted());

    ScriptedSiteChannel stopped;
    std::vector<std::pair<int, int>> steps;
    // The progress callback runs before each send with the index and total. Returning false at
    // index 2 stops the run before "C 3" is sent, so it still sees three steps.
    result = RunPlan(stopped, plan, [&](int index, int total, const SiteCommand&) {
        steps.emplace_back(index, total);
        return index < 2;
    });
    EXPECT_EQ(stopped.sent, (Texts{"A 1", "B 2"}));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(result.stopped);

    ScriptedSiteChannel lost;
    // After one reply the connection drops, so "B 2" goes out but gets no answer. The run then
    // ends with connectionLost and "C 3" unsent.
    lost.dropAfter = 1;
    result = RunPlan(lost, plan);
    EXPECT_EQ(lost.sent, (Texts{"A 1", "B 2"}));
    EXPECT_TRUE(result.connectionLost);

    // A refused plan sends nothing, and the refusal text is carried into the result.
    plan.Refuse("no");
    ScriptedSiteChannel refused;
    result = RunPlan(refused, plan);
    EXPECT_TRUE(refused.sent.empty());
    EXPECT_EQ(result.refusal, "no");
}

// Each load sends a hidden "SYNC M2D" before its list or query command. The group list keeps the
// order in which groups first appear among users, then appends fixed names not yet seen: "users"
// is already present, so only "nukers" is added.
TEST(RaidenUserData, LoadsListsUnseenAfterASync)
{
    ScriptedSiteChannel channel;
    channel.replies["LIST USER"] = DataFile("raidenftpd/list-user.txt");
    channel.replies["LIST IP"] = DataFile("raidenftpd/list-ip.txt");
    channel.replies["USER"] = DataFile("raidenftpd/user-bob.txt");
    RaidenUserData data(channel);
    data.SetFixedGroups({"nukers", "users"});
    ASSERT_TRUE(data.LoadUsers());
    ASSERT_TRUE(data.LoadIPs());
    ASSERT_TRUE(data.QueryUser("bob"));
    EXPECT_EQ(channel.sent, (Texts{"SYNC M2D", "LIST USER", "SYNC M2D", "LIST IP", "SYNC M2D", "USER bob"}));
    EXPECT_EQ(channel.shownFlags, std::vector<bool>(6, false));
    EXPECT_EQ(data.Users().size(), 9u);
    EXPECT_EQ(data.Groups(),
              (Texts{"friends", "users", "siteops", "couriers", "glftpd", "nukers"})); // fixed names last
    EXPECT_EQ(data.IPs().denied.size(), 2u);
    EXPECT_EQ(data.Record().username, "bob");
    ASSERT_NE(data.FindUser("alice"), nullptr);
    EXPECT_EQ(data.FindUser("alice")->groups, "friends,users");

    // A failed query resets the record to its default, so stale data from "bob" does not remain.
    channel.replies["USER"] = "500 no such user.\n";
    EXPECT_FALSE(data.QueryUser("nobody"));
    EXPECT_EQ(data.Record(), RaidenUserRecord{});

    // A rejected user list clears both the users and the groups derived from them.
    channel.replies["LIST USER"] = "500 permission denied.\n";
    EXPECT_FALSE(data.LoadUsers());
    EXPECT_TRUE(data.Users().empty());
    EXPECT_TRUE(data.Groups().empty());

    // On a disconnected channel the load fails without sending anything, not even the sync.
    channel.connected = false;
    channel.sent.clear();
    EXPECT_FALSE(data.LoadIPs());
    EXPECT_TRUE(channel.sent.empty());
}

TEST(RaidenUserData, TheRecordChangesOnlyForAcceptedCommands)
{
    ScriptedSiteChannel channel;
    channel.replies["USER"] = DataFile("raidenftpd/user-bob.txt");
    RaidenUserData data(channel);
    ASSERT_TRUE(data.QueryUser("bob"));

    // The form asks for three changes and only the ratio is rejected. The class and status change
    // in the record, while the ratio keeps the file's value "3".
    RaidenUserForm form{"super", "7", false, "", "", "", "", ""};
    channel.Reject("CHRATIO bob 7");
    const RunResult result = data.ChangeUser(form);
    EXPECT_EQ(result.accepted, 2);
    EXPECT_EQ(data.Record().userClass, "super");
    EXPECT_EQ(data.Record().status, "disabled");
    EXPECT_EQ(data.Record().ratio, "3"); // rejected

    // A mask leaves its list only when the server took it away.
    channel.replies["LIST IP"] = DataFile("raidenftpd/list-ip.txt");
    data.LoadIPs();
    channel.Reject("DELIP bob *@6.6.6.*");
    // The rejected DELIP keeps "*@6.6.6.*" in the denied list, while the accepted removals take
    // their masks out.
    data.DeleteIps("*@10.*", "*@6.6.6.*", true);
    EXPECT_EQ(data.IPs().allowed, (Texts{"*@127.0.0.1", "*@192.168.*"}));
    EXPECT_EQ(data.IPs().denied, (Texts{"*@6.6.6.*", "*@evil.example.com"}));

    // This second call, with false, leaves the record's allowed masks empty.
    data.DeleteIps("*@10.148.214.*", "", false);
    EXPECT_TRUE(data.Record().allowedIps.empty());
    data.AddIp("*@7.7.7.*");
    EXPECT_EQ(data.Record().allowedIps, Texts{"*@7.7.7.*"});
    // A rejected ADDIP leaves the record's masks as they were.
    channel.Reject("ADDIP bob *@8.8.8.*");
    data.AddIp("*@8.8.8.*");
    EXPECT_EQ(data.Record().allowedIps, Texts{"*@7.7.7.*"});
}

TEST(RaidenUserData, GroupChangesReloadTheUsersOnlyWhenSomethingWasAccepted)
{
    ScriptedSiteChannel channel;
    channel.replies["LIST USER"] = DataFile("raidenftpd/list-user.txt");
    RaidenUserData data(channel);
    // After an accepted change, the user list is reloaded with the usual sync first.
    data.RunAndReload(RaidenChangeGroups({"bob"}, "x", {}));
    EXPECT_EQ(channel.sent, (Texts{"CHGRP bob x", "SYNC M2D", "LIST USER"}));

    channel.sent.clear();
    // When nothing was accepted, no reload follows.
    channel.Reject("CHGRP bob y");
    data.RunAndReload(RaidenChangeGroups({"bob"}, "y", {}));
    EXPECT_EQ(channel.sent, Texts{"CHGRP bob y"});
}

TEST(IOUserData, TableAndRecordFollowAcceptedCommands)
{
    ScriptedSiteChannel channel;
    channel.replies["USERS"] = DataFile("ioftpd/users.txt");
    channel.replies["UINFO"] = DataFile("ioftpd/uinfo-heidi.txt");
    IOUserData data(channel);
    ASSERT_TRUE(data.LoadUsers());
    ASSERT_TRUE(data.QueryUser("heidi"));
    // Loading and querying send hidden commands, so both flags are false.
    EXPECT_EQ(channel.shownFlags, (std::vector<bool>{false, false}));

    // The form starts as a copy of the record. Index 1 of ips is slot 2, and an emptied slot
    // stands for deleting that mask.
    IOUserRecord form = data.Record();
    form.group = "admins";
    form.ratio = "2";
    form.ips[1] = "";              // *@192.168.1.* goes
    form.ips[2] = "h@new.example"; // a new mask in slot 3
    channel.Reject("CHANGE heidi RATIO 2");
    const RunResult result = data.ChangeUser(form);
    // Only the ratio was rejected: the group and masks change, the ratio stays "0", and the cached
    // row for heidi takes the new group.
    EXPECT_EQ(result.rejected.size(), 1u);
    EXPECT_EQ(data.Record().group, "admins");
    EXPECT_EQ(data.Record().ratio, "0");
    EXPECT_EQ(data.Record().ips[1], "");
    EXPECT_EQ(data.Record().ips[2], "h@new.example");
    EXPECT_EQ(data.Users().back(), (IOUserRow{"heidi", "admins", "175MB", "256MB"}));

    // A rejected DELUSER keeps the row. Deleting the queried user removes its row and also clears
    // the record.
    channel.Reject("DELUSER bob");
    data.DeleteUser("bob");
    EXPECT_EQ(data.Users().size(), 9u);
    data.DeleteUser("heidi");
    EXPECT_EQ(data.Users().size(), 8u);
    EXPECT_EQ(data.Record(), IOUserRecord{});

    channel.replies["UINFO"] = "550 User 'nobody' does not exist.\n";
    EXPECT_FALSE(data.QueryUser("nobody"));
    EXPECT_FALSE(data.QueryUser("two words"));
}

TEST(IOUserData, AnAddedMaskTakesAFreeSlotWhenItsOwnIsStillTaken)
{
    ScriptedSiteChannel channel;
    channel.replies["UINFO"] = DataFile("ioftpd/uinfo-heidi.txt");
    IOUserData data(channel);
    ASSERT_TRUE(data.QueryUser("heidi"));
    IOUserRecord form = data.Record();
    // *@10.99.176.* moves from slot 1 to slot 4 (nothing sent); a new mask takes slot 1.
    form.ips[3] = form.ips[0];
    form.ips[0] = "new@mask";
    data.ChangeUser(form);
    EXPECT_EQ(channel.sent.back(), "ADDIP heidi new@mask");
    EXPECT_EQ(data.Record().ips[0], "*@10.99.176.*");
    EXPECT_EQ(data.Record().ips[2], "new@mask");
}

TEST(IOUserData, EmptiedFlagsAreSaidToStayWhileTheRatioGoes)
{
    ScriptedSiteChannel channel;
    channel.replies["UINFO"] = DataFile("ioftpd/uinfo-heidi.txt");
    IOUserData data(channel);
    ASSERT_TRUE(data.QueryUser("heidi"));
    ASSERT_FALSE(data.Record().flags.empty());
    IOUserRecord form = data.Record();
    // Emptied flags produce no command; only the ratio change is sent, and the summary adds a note
    // that the flags stayed.
    form.flags.clear();
    form.ratio = "4";
    channel.sent.clear();
    const RunResult result = data.ChangeUser(form);
    EXPECT_EQ(channel.sent, std::vector<std::string>{"CHANGE heidi RATIO 4"});
    EXPECT_EQ(RunSummary(result), "1 of 1 command accepted. Flags cannot be emptied: the flags were left as they are.");
    EXPECT_EQ(data.Record().ratio, "4");
    EXPECT_FALSE(data.Record().flags.empty());
}

// RunSummary picks its form from the result. With all accepted it gives a count, using singular
// "command" when the total is 1. Rejections are appended after the count. A stopped run reports
// total minus sent as not sent, here 4 − 1 = 3, and a refusal replaces the whole text.
TEST(RunPlan, SummaryOfARun)
{
    RunResult result;
    result.total = result.sent = result.accepted = 3;
    EXPECT_EQ(RunSummary(result), "3 of 3 commands accepted.");
    result.accepted = 2;
    result.rejected = {"CHRATIO bob 7: 501 invalid value: 7"};
    EXPECT_EQ(RunSummary(result), "2 of 3 commands accepted. Rejected: CHRATIO bob 7: 501 invalid value: 7");
    result = {};
    result.total = 4;
    result.sent = result.accepted = 1;
    result.stopped = true;
    EXPECT_EQ(RunSummary(result), "Stopped: 1 of 4 commands accepted, 3 not sent.");
    result.refusal = "Ratio must be a whole number, not \"x\".";
    EXPECT_EQ(RunSummary(result), result.refusal);
}
