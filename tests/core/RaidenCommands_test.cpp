/*
 * Builds plans of site commands from a user form, group lists and other arguments, checking each
 * plan's shown texts and which inputs it refuses. A record stands for what was read from the
 * server and a form for what the editor shows. RaidenChangeUser compares the two and emits a
 * command only for each field that differs, always in the same order. A refused plan carries a
 * reason and no commands.
 */
#include "daemons/raidenftpd/RaidenSiteCommands.h"
#include "daemons/raidenftpd/RaidenUserChange.h"

#include <gtest/gtest.h>

using namespace sitekeep;

namespace {

using Texts = std::vector<std::string>;

RaidenUserRecord Bob()
{
    // Baseline read from the server: class "normal", ratio 3, status "enabled".
    RaidenUserRecord record;
    record.username = "bob";
    record.userClass = "normal";
    record.ratio = "3";
    record.status = "enabled";
    return record;
}

// The form as it shows the record, nothing typed.
RaidenUserForm Unchanged(const RaidenUserRecord& record)
{
    RaidenUserForm form;
    form.userClass = record.userClass;
    form.ratio = record.ratio;
    // The status decides the box: checked for "enabled", clear for "disabled", for an unknown
    // status and for an empty one, as the cases below show.
    form.enabled = RaidenShownEnabled(record);
    return form;
}

} // namespace

TEST(RaidenChangeUser, SendsOnlyWhatChanged)
{
    struct Case
    {
        const char* what;
        std::function<void(RaidenUserRecord&, RaidenUserForm&)> edit;
        Texts shown;
    };
    // From these cases, CHLVL takes 0 for root, 1 for super and 2 for normal, and any other class
    // name gets 3.
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, {}},
        {"root left as it is", [](RaidenUserRecord& r, RaidenUserForm& f) { r.userClass = f.userClass = "root"; }, {}},
        {"class", [](auto&, RaidenUserForm& f) { f.userClass = "super"; }, {"CHLVL bob 1"}},
        {"class to root", [](auto&, RaidenUserForm& f) { f.userClass = "root"; }, {"CHLVL bob 0"}},
        {"class to normal",
         [](RaidenUserRecord& r, RaidenUserForm& f) {
             r.userClass = "super";
             f.userClass = "normal";
         },
         {"CHLVL bob 2"}},
        {"class the server named otherwise",
         [](RaidenUserRecord& r, RaidenUserForm& f) {
             r.userClass = "super";
             f.userClass = "guest";
         },
         {"CHLVL bob 3"}},
        {"ratio", [](auto&, RaidenUserForm& f) { f.ratio = "0"; }, {"CHRATIO bob 0"}},
        {"ratio with a fraction", [](auto&, RaidenUserForm& f) { f.ratio = "2.5"; }, {"CHRATIO bob 2.5"}},
        {"disable", [](auto&, RaidenUserForm& f) { f.enabled = false; }, {"DISABLE bob"}},
        {"enable",
         [](RaidenUserRecord& r, RaidenUserForm& f) {
             r.status = "disabled";
             f.enabled = true;
         },
         {"ENABLE bob"}},
        {"a status the server named otherwise shows a clear box; checking it enables",
         [](RaidenUserRecord& r, RaidenUserForm& f) {
             // An unknown status shows a clear box, so checking the box differs from what was
             // shown and sends ENABLE.
             r.status = "locked";
             f.enabled = true;
         },
         {"ENABLE bob"}},
        {"a status never read, box left clear: the ratio alone goes",
         [](RaidenUserRecord& r, RaidenUserForm& f) {
             // An empty status with a clear box sends no status command, though the ratio still
             // goes.
             r.status.clear();
             f.enabled = false;
             f.ratio = "4";
         },
         {"CHRATIO bob 4"}},
        {"a disabled account left so",
         [](RaidenUserRecord& r, RaidenUserForm& f) {
             r.status = "disabled";
             f.enabled = false;
         },
         {}},
        {"all three date fields",
         [](auto&, RaidenUserForm& f) {
             // The date goes only when all three parts are filled, as year/month/day with the
             // numbers unpadded.
             f.year = "2030";
             f.month = "1";
             f.day = "31";
         },
         {"EXPIRE bob 2030/1/31"}},
        {"date fields partly filled",
         [](auto&, RaidenUserForm& f) {
             f.year = "2030";
             f.day = "31";
         },
         {}},
        {"logins", [](auto&, RaidenUserForm& f) { f.logins = "4"; }, {"CHLOGIN bob 4"}},
        {"password", [](auto&, RaidenUserForm& f) { f.password = "s3cret"; }, {"CHPASS bob ********"}},
        {"everything, in order",
         [](auto&, RaidenUserForm& f) { f = {"super", "5", false, "2031", "12", "1", "2", "pw"}; },
         {"CHLVL bob 1", "CHRATIO bob 5", "DISABLE bob", "EXPIRE bob 2031/12/1", "CHLOGIN bob 2",
          "CHPASS bob ********"}},
    };
    for (const Case& c : cases) {
        RaidenUserRecord record = Bob();
        RaidenUserForm form = Unchanged(record);
        c.edit(record, form);
        const CommandPlan plan = RaidenChangeUser(record, form);
        EXPECT_FALSE(plan.Refused()) << c.what << ": " << plan.refusal;
        EXPECT_EQ(ShownTexts(plan), c.shown) << c.what;
    }
}

TEST(RaidenChangeUser, ThePasswordGoesOutAndTheRecordLearnsWhatChanged)
{
    RaidenUserForm form = Unchanged(Bob());
    form.password = "s3cret";
    form.userClass = "super";
    form.enabled = false;
    const CommandPlan plan = RaidenChangeUser(Bob(), form);
    ASSERT_EQ(plan.commands.size(), 3u);
    // Each command holds the text sent, the text shown, a field name and its new value, which is
    // how the record learns what changed.
    EXPECT_EQ(plan.commands[0], (SiteCommand{"CHLVL bob 1", "CHLVL bob 1", "class", "super"}));
    EXPECT_EQ(plan.commands[1], (SiteCommand{"DISABLE bob", "DISABLE bob", "status", "disabled"}));
    // Unlike its shown text, the text sent carries the real password.
    EXPECT_EQ(plan.commands[2].text, "CHPASS bob s3cret");
}

TEST(RaidenChangeUser, RefusesValuesThatWouldBreakTheCommand)
{
    // Refused: a ratio that is not a plain number or is empty, non-numeric logins or month, a
    // password with a blank, and an empty user name.
    const std::pair<const char*, std::function<void(RaidenUserRecord&, RaidenUserForm&)>> cases[] = {
        {"ratio", [](auto&, RaidenUserForm& f) { f.ratio = "1:3"; }},
        {"empty ratio", [](auto&, RaidenUserForm& f) { f.ratio = ""; }},
        {"logins", [](auto&, RaidenUserForm& f) { f.logins = "two"; }},
        {"month", [](auto&, RaidenUserForm& f) { f = {"normal", "3", true, "2030", "Jan", "1", "", ""}; }},
        {"password with a blank", [](auto&, RaidenUserForm& f) { f.password = "two words"; }},
        {"no user shown", [](RaidenUserRecord& r, auto&) { r.username.clear(); }},
    };
    for (const auto& [what, edit] : cases) {
        RaidenUserRecord record = Bob();
        RaidenUserForm form = Unchanged(record);
        edit(record, form);
        const CommandPlan plan = RaidenChangeUser(record, form);
        EXPECT_TRUE(plan.Refused()) << what;
        EXPECT_TRUE(plan.commands.empty()) << what;
    }
}

TEST(RaidenGroups, ChangeAppendAndDelete)
{
    // CHGRP sets the whole list: the given group first, then the others comma-joined, with
    // "*NoGroup*" dropped. An empty first group is allowed while others remain.
    EXPECT_EQ(ShownTexts(RaidenChangeGroups({"bob", "carl"}, "newbies", {"users", "*NoGroup*", "friends"})),
              (Texts{"CHGRP bob newbies,users,friends", "CHGRP carl newbies,users,friends"}));
    EXPECT_EQ(ShownTexts(RaidenChangeGroups({"bob"}, "", {"users"})), (Texts{"CHGRP bob users"}));

    const std::vector<RaidenMembership> users = {{"bob", "users,friends"}, {"carl", ""}};
    // Appending keeps each user's current groups and adds only those not already present.
    EXPECT_EQ(ShownTexts(RaidenAppendGroups(users, "", {"friends", "couriers"})),
              (Texts{"CHGRP bob users,friends,couriers", "CHGRP carl friends,couriers"}));
    // Only groups a user is in are taken from it.
    EXPECT_EQ(ShownTexts(RaidenDeleteGroups(users, {"friends", "*NoGroup*", "couriers"})),
              (Texts{"DELGRP bob friends"}));

    // Refused when no group would remain, when a group name holds a blank or comma, when no users
    // are given, or when a delete touches no group anyone is in.
    EXPECT_TRUE(RaidenChangeGroups({"bob"}, "", {"*NoGroup*"}).Refused());
    EXPECT_TRUE(RaidenChangeGroups({"bob"}, "two words", {}).Refused());
    EXPECT_TRUE(RaidenChangeGroups({"bob"}, "a,b", {}).Refused());
    EXPECT_TRUE(RaidenChangeGroups({}, "users", {}).Refused());
    EXPECT_TRUE(RaidenDeleteGroups(users, {"couriers"}).Refused());
}

TEST(RaidenCommands, MasksCreditsAndDeletions)
{
    // The mask must be a single non-empty word.
    EXPECT_EQ(ShownTexts(RaidenAddIp("bob", "*@1.2.3.*")), Texts{"ADDIP bob *@1.2.3.*"});
    EXPECT_TRUE(RaidenAddIp("bob", "").Refused());
    EXPECT_TRUE(RaidenAddIp("bob", "*@1.2.3.4 *@5.6.7.8").Refused());
    EXPECT_EQ(ShownTexts(RaidenDeleteIps("bob", {"a@b", "c@d"})), (Texts{"DELIP bob a@b", "DELIP bob c@d"}));
    EXPECT_EQ(ShownTexts(RaidenCredits("GIVE", "bob", "500")), Texts{"GIVE bob 500"});
    EXPECT_EQ(ShownTexts(RaidenCredits("TAKE", "bob", "20")), Texts{"TAKE bob 20"});
    // Amounts are digits with an optional fraction that has digits on both sides of the point;
    // units and empty amounts are refused.
    EXPECT_EQ(ShownTexts(RaidenCredits("GIVE", "bob", "0.5")), Texts{"GIVE bob 0.5"});
    EXPECT_TRUE(RaidenCredits("GIVE", "bob", "5MB").Refused());
    EXPECT_TRUE(RaidenCredits("GIVE", "bob", ".5").Refused());
    EXPECT_TRUE(RaidenCredits("GIVE", "bob", "1.").Refused());
    EXPECT_TRUE(RaidenCredits("GIVE", "bob", "").Refused());
    EXPECT_EQ(ShownTexts(RaidenDeleteUsers({"bob", "carl"})), (Texts{"DELUSER bob", "DELUSER carl"}));
}

TEST(RaidenSiteCommands, ArgumentsAndSelections)
{
    EXPECT_EQ(ShownTexts(RaidenPathCommand("DUPE", "Some.Release-GRP")), Texts{"DUPE Some.Release-GRP"});
    // A path argument may hold blanks; an empty one is refused.
    EXPECT_EQ(ShownTexts(RaidenPathCommand("FREE", "/incoming/a dir")), Texts{"FREE /incoming/a dir"});
    EXPECT_TRUE(RaidenPathCommand("UNDUPE", "").Refused());
    EXPECT_EQ(ShownTexts(RaidenArgumentCommand("NEW", "15")), Texts{"NEW 15"});
    // An empty argument sends the bare command.
    EXPECT_EQ(ShownTexts(RaidenArgumentCommand("GROUPDL", "")), Texts{"GROUPDL"});
    EXPECT_EQ(ShownTexts(RaidenKickUsers({"bob", "alice", "erin"})), (Texts{"KICK bob", "KICK alice", "KICK erin"}));
    EXPECT_TRUE(RaidenKickUsers({}).Refused());
    EXPECT_EQ(ShownTexts(NamedCommand("USER", "bob")), Texts{"USER bob"});
    // A name holding a blank is refused.
    EXPECT_TRUE(NamedCommand("GINFO", "a b").Refused());
}
