// The command texts of the glFTPD pages: the user page's Change, the user commands and the group page.
#include "daemons/glftpd/GLFlags.h"
#include "daemons/glftpd/GLValues.h"
#include "daemons/glftpd/GroupCommands.h"
#include "daemons/glftpd/UserChange.h"
#include "daemons/glftpd/UserCommands.h"

#include <gtest/gtest.h>

using namespace sitekeep;

namespace {

using Texts = std::vector<std::string>;

// Checks the command plans that the glFTPD page builders make from form contents, without any
// server. BuildUserChange compares a shown user record with the edited form; UserCommands and
// GroupCommands build plans for single actions; glvalues and GLFlags convert amounts and flag
// strings. Each builder returns a GLCommandPlan whose commands carry the text sent, the text
// shown, and an effect with subject, value and member-count change, or else a refusal or a notice.
// ShownTexts lists the shown texts, and AppendPlan joins plans into one run. Bob is the baseline
// record that every user-change case edits.
GLUserRecord Bob()
{
    GLUserRecord r;
    r.comment = "Uploads daily";
    r.name = "bob";
    r.flags = "13A";
    r.ratio = "3";
    r.maxLogins = "2";
    r.sameIp = "Unlimited";
    r.maxSimUploads = "2";
    r.maxSimDownloads = "3";
    r.maxUploadSpeed = "250.0";
    r.maxDownloadSpeed = "0.0";
    r.weeklyAllotment = "Unlimited";
    r.timeLimit = "Unlimited";
    r.groupSlots = "0";
    r.leechSlots = "0";
    r.tagline = "Never sleeps";
    r.groups = "users friends";
    r.privateGroups = "*VIP";
    r.idleTime = "Disabled";
    r.credits = "8727.0";
    r.ip = {"*@10.1.1.*", "", "*@10.2.2.*", "", "", "", "", "", "", ""};
    return r;
}

// Edits a copy of Bob and compares it with a fresh Bob, so the plan holds only commands for the
// edited fields. A refusal fails the test, but the function still returns whatever texts the plan
// holds.
Texts Change(const std::function<void(GLUserRecord&)>& edit)
{
    GLUserRecord form = Bob();
    edit(form);
    const GLCommandPlan plan = BuildUserChange(Bob(), form);
    EXPECT_FALSE(plan.Refused()) << plan.refusal;
    return ShownTexts(plan);
}

} // namespace

TEST(GLUserChange, EveryFieldInTheDaemonsOrder)
{
    GLUserRecord form = Bob();
    // The rename is the first command, and every later command names robert, the new name.
    form.name = "robert";
    // The password travels only in the sent text. The shown text masks it as asterisks, so the
    // real text is checked separately below.
    form.password = "n3w";
    form.comment = "New comment";
    form.ratio = "1";
    form.maxLogins = "4";
    // Same-IP goes out with max logins: the one num_logins command carries 4, then 2.
    form.sameIp = "2";
    form.maxSimUploads = "5";
    form.maxSimDownloads = "6";
    form.maxUploadSpeed = "100";
    form.maxDownloadSpeed = "200";
    // Amounts are megabytes in the form and kilobytes on the wire, so 100 × 1024 = 102400,
    // followed by section 0.
    form.weeklyAllotment = "100";
    form.allotmentSection = "0";
    form.timeLimit = "30";
    form.groupSlots = "2";
    form.leechSlots = "1";
    form.tagline = "Hello  there";
    // Leaving friends and joining couriers give one CHGRP each. Emptying the private groups
    // removes *VIP with a third CHGRP.
    form.groups = "users couriers";
    form.privateGroups = "";
    form.idleTime = "15";
    // 3000000 MB is sent as 3072000000 KB.
    form.credits = "3000000";
    // From 13A to 134, flag 4 is added and A is removed, so one flags command carries +4-A. Flags
    // 1 and 3 stay and are not sent.
    form.flags = "134";
    // Box 2 is emptied and box 7 is filled. This gives one DELIP for the lost mask and one ADDIP
    // for the new one; box 0 is unchanged and sends nothing.
    form.ip = {"*@10.1.1.*", "", "", "", "", "", "", "*@10.3.3.*", "", ""};
    const GLCommandPlan plan = BuildUserChange(Bob(), form);
    ASSERT_FALSE(plan.Refused()) << plan.refusal;
    EXPECT_EQ(ShownTexts(plan), (Texts{
                                    "RENUSER bob robert",
                                    "CHPASS robert ********",
                                    "CHANGE robert comment New comment",
                                    "CHANGE robert ratio 1",
                                    "CHANGE robert num_logins 4 2",
                                    "CHANGE robert max_sim_up 5",
                                    "CHANGE robert max_sim_down 6",
                                    "CHANGE robert max_ulspeed 100",
                                    "CHANGE robert max_dlspeed 200",
                                    "CHANGE robert wkly_allotment 102400 0",
                                    "CHANGE robert time_limit 30",
                                    "CHANGE robert group_slots 2 1",
                                    "CHANGE robert tagline Hello  there",
                                    "CHGRP robert friends",
                                    "CHGRP robert couriers",
                                    "CHGRP robert *VIP",
                                    "CHANGE robert idle_time 15",
                                    "CHANGE robert credits 3072000000",
                                    "CHANGE robert flags +4-A",
                                    "DELIP robert *@10.2.2.*",
                                    "ADDIP robert *@10.3.3.*",
                                }));
    // commands[1] is CHPASS, and its real text carries the password that the shown list hides.
    EXPECT_EQ(plan.commands[1].text, "CHPASS robert n3w");
    // For the rename, subject holds the old name and value holds the new one.
    EXPECT_EQ(plan.commands[0].effect, GLEffect::RenameUser);
    EXPECT_EQ(plan.commands[0].subject, "bob");
    EXPECT_EQ(plan.commands[0].value, "robert");
    // Joined groups count up, left ones down; private groups have no count.
    EXPECT_EQ(plan.commands[13].countGroup, "friends");
    EXPECT_EQ(plan.commands[13].countDelta, -1);
    EXPECT_EQ(plan.commands[14].countDelta, 1);
    EXPECT_EQ(plan.commands[15].countDelta, 0);
    // The credits command's value is in the credit column's form: 3072000000 KB over a million is
    // 3072.0, not the kilobytes sent.
    EXPECT_EQ(plan.commands[17].effect, GLEffect::SetCredits);
    EXPECT_EQ(plan.commands[17].value, "3072.0");
}

TEST(GLUserChange, OnlyWhatChangedIsSent)
{
    // Each case has a label printed on failure, the edit applied to Bob's copy, and the exact
    // texts expected.
    struct Case
    {
        const char* what;
        std::function<void(GLUserRecord&)> edit;
        Texts expected;
    };
    // Several cases expect nothing, because values are compared by meaning. Flags and masks are
    // compared as sets, numbers and names without blanks, and leech slots changed alone are held
    // back.
    const Case cases[] = {
        {"nothing", [](GLUserRecord&) {}, {}},
        {"only the leech slots", [](GLUserRecord& f) { f.leechSlots = "4"; }, {}},
        {"only same IP keeps max logins", [](GLUserRecord& f) { f.sameIp = "3"; }, {"CHANGE bob num_logins 2 3"}},
        {"only max logins", [](GLUserRecord& f) { f.maxLogins = "5"; }, {"CHANGE bob num_logins 5"}},
        {"flag 1 lost, 3 kept, 4 given", [](GLUserRecord& f) { f.flags = "3A4"; }, {"CHANGE bob flags +4-1"}},
        {"flags reordered only", [](GLUserRecord& f) { f.flags = "A31"; }, {}},
        {"a mask moved to another box", [](GLUserRecord& f) { std::swap(f.ip[2], f.ip[7]); }, {}},
        {"blanks leave the numbers",
         [](GLUserRecord& f) {
             // Blanks around and inside numbers are dropped before comparing, so " 3 " equals 3
             // and "8 727.0" equals 8727.0.
             f.ratio = " 3 ";
             f.credits = "8 727.0";
         },
         {}},
        {"a name with blanks around is trimmed", [](GLUserRecord& f) { f.name = " bob "; }, {}},
        {"group slots with an empty leech box",
         [](GLUserRecord& f) {
             // With the leech box empty, group_slots goes out with only its own number.
             f.groupSlots = "2";
             f.leechSlots = "";
         },
         {"CHANGE bob group_slots 2"}},
        {"group A joined, B left",
         [](GLUserRecord& f) { f.groups = "users couriers"; },
         {"CHGRP bob friends", "CHGRP bob couriers"}},
        // CHGRP toggles: a second command would take the group away again.
        {"a group typed twice",
         [](GLUserRecord& f) { f.groups = "users couriers couriers"; },
         {"CHGRP bob friends", "CHGRP bob couriers"}},
        {"a private group typed twice",
         [](GLUserRecord& f) { f.privateGroups = "*VIP *NEW *NEW"; },
         {"CHGRP bob *NEW"}},
        {"a fraction of a megabyte counts", [](GLUserRecord& f) { f.credits = "12.5"; }, {"CHANGE bob credits 12800"}},
        {"an allotment without a section",
         [](GLUserRecord& f) { f.weeklyAllotment = "1"; },
         {"CHANGE bob wkly_allotment 1024"}},
        {"emptied tagline", [](GLUserRecord& f) { f.tagline = ""; }, {"CHANGE bob tagline "}},
    };
    // Every case starts again from a fresh Bob, so no case affects another.
    for (const Case& c : cases)
        EXPECT_EQ(Change(c.edit), c.expected) << c.what;
}

TEST(GLUserChange, ValuesSentOnlyWithAnotherAreNamedAndNoUserShownRefuses)
{
    // Leech slots and the allotment section are sent only together with their partner values.
    // Changed alone, they send nothing, and the plan's notice names each partner.
    GLUserRecord form = Bob();
    form.leechSlots = "4";
    form.allotmentSection = "1";
    GLCommandPlan plan = BuildUserChange(Bob(), form);
    EXPECT_TRUE(plan.commands.empty());
    EXPECT_EQ(plan.notice, "Leech slots are sent with the group-admin slots: change those too to send them. The "
                           "allotment section is sent with the allotment: change that too to send it.");
    // With the partners changed too, both go out: the allotment is 5 × 1024 = 5120 with section 1,
    // and group slots 3 with leech 4. The notice is then empty.
    form.groupSlots = "3";
    form.weeklyAllotment = "5";
    plan = BuildUserChange(Bob(), form);
    EXPECT_EQ(ShownTexts(plan), (Texts{"CHANGE bob wkly_allotment 5120 1", "CHANGE bob group_slots 3 4"}));
    EXPECT_TRUE(plan.notice.empty());

    // Change before any user was shown: RENUSER would name nobody ("RENUSER  bob").
    plan = BuildUserChange(GLUserRecord{}, Bob());
    EXPECT_EQ(plan.refusal, "Show a user first: select one in the list.");
    EXPECT_TRUE(plan.commands.empty());
}

TEST(GLUserChange, UnfitValuesRefuseTheWholeChange)
{
    // Each edit alone makes the form unfit: a bad, missing, negative or too-large number, a blank
    // or empty name, a line break in text, or a blank inside a mask.
    const std::pair<const char*, std::function<void(GLUserRecord&)>> cases[] = {
        {"credits with letters", [](GLUserRecord& f) { f.credits = "12abc"; }},
        {"emptied credits", [](GLUserRecord& f) { f.credits = ""; }},
        {"negative credits", [](GLUserRecord& f) { f.credits = "-5"; }},
        {"credits past 64 bits", [](GLUserRecord& f) { f.credits = "99999999999999999999"; }},
        {"allotment with letters", [](GLUserRecord& f) { f.weeklyAllotment = "lots"; }},
        {"a blank inside the name", [](GLUserRecord& f) { f.name = "bo b"; }},
        {"an empty name", [](GLUserRecord& f) { f.name = ""; }},
        {"a line break in the tagline", [](GLUserRecord& f) { f.tagline = "a\r\nSITE DELUSER x"; }},
        {"a blank inside a mask", [](GLUserRecord& f) { f.ip[3] = "*@1 2"; }},
    };
    for (const auto& [what, edit] : cases) {
        GLUserRecord form = Bob();
        // The comment change would send a command by itself, so an empty command list shows that a
        // refusal drops the fit commands as well.
        form.comment = "changed too";
        edit(form);
        const GLCommandPlan plan = BuildUserChange(Bob(), form);
        EXPECT_TRUE(plan.Refused()) << what;
        EXPECT_TRUE(plan.commands.empty()) << what;
    }
}

TEST(GLValues, AmountsAndCreditColumns)
{
    // Kilobytes reads a megabyte amount and multiplies it by 1024: 12.5 gives 12800 and "7." gives
    // 7168. Empty text, letters, a minus sign, a comma or a missing leading digit give nothing.
    const std::pair<const char*, std::optional<int64_t>> amounts[] = {
        {"1", 1024},
        {"100", 102400},
        {" 500 ", 512000},
        {"3000000", 3072000000LL},
        {"12.5", 12800},
        {"7.", 7168},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"-1", std::nullopt},
        {".5", std::nullopt},
        {"1,000", std::nullopt},
        {"9007199254740991", 9223372036854774784LL},
        {"9007199254740992", std::nullopt}, // 64 bits
    };
    // 9007199254740991 is 2^53 − 1, and times 1024 it still fits a signed 64-bit value. 2^53 times
    // 1024 is 2^63, one past the largest, so it gives nothing.
    for (const auto& [text, kilobytes] : amounts)
        EXPECT_EQ(glvalues::Kilobytes(text), kilobytes) << text;
    // The credit column is the kilobytes over a million, cut to one decimal. So 12582912 is 12.58,
    // shown as 12.5; 1024 shows as 0.0; and 500000 shows as 0.5.
    EXPECT_EQ(glvalues::CreditsColumn(12582912), "12.5");
    EXPECT_EQ(glvalues::CreditsColumn(1024), "0.0");
    EXPECT_EQ(glvalues::CreditsColumn(500000), "0.5");
    // AdjustCreditsColumn adds a kilobyte change to a shown column. 1024000 is 1.024, so 12.3
    // becomes 13.3; 1024 adds less than a tenth and leaves 12.3. The result may go below zero.
    EXPECT_EQ(glvalues::AdjustCreditsColumn("12.3", 1024000), "13.3");
    EXPECT_EQ(glvalues::AdjustCreditsColumn("12.3", 1024), "12.3") << "one megabyte is below a tenth";
    EXPECT_EQ(glvalues::AdjustCreditsColumn("0.5", -1024000), "-0.5");
    // Difference lists the added flags after + and then the removed ones after -, and leaves out a
    // side that is empty.
    EXPECT_EQ(GLFlags::Difference("13A", "134"), "+4-A");
    EXPECT_EQ(GLFlags::Difference("1", "3"), "+3-1");
    EXPECT_EQ(GLFlags::Difference("31", "3"), "-1");
}

TEST(GLFlagBoxes, SplitAndJoin)
{
    // Split marks the known flags in the boxes and keeps the rest as custom text. Here 1, 3 and A
    // land in boxes 0, 2 and 8.
    std::array<bool, GLFlags::kCount> checked{};
    std::string custom;
    GLFlags::Split("13AZ9", checked, custom);
    EXPECT_TRUE(checked[0] && checked[2] && checked[8]);
    EXPECT_FALSE(checked[1]);
    EXPECT_EQ(custom, "Z9");
    // Join writes the checked flags, then the custom text with its blanks removed.
    EXPECT_EQ(GLFlags::Join(checked, " Z 9 "), "13AZ9");
}

TEST(GLUserCommands, AddDeleteReAddPurge)
{
    // Empty mask boxes are skipped, so only the two filled masks follow the password.
    const std::array<std::string, 5> masks = {"*@1.1.1.1", "", "*@2.2.2.*", "", ""};
    GLCommandPlan add = UserCommands::AddUser("friends", "newbie", "pw1", masks);
    ASSERT_EQ(add.commands.size(), 1u);
    EXPECT_EQ(add.commands[0].text, "GADDUSER friends newbie pw1 *@1.1.1.1 *@2.2.2.*");
    EXPECT_EQ(add.commands[0].shown, "GADDUSER friends newbie ******** *@1.1.1.1 *@2.2.2.*");
    // countGroup names the group whose member count this add changes.
    EXPECT_EQ(add.commands[0].countGroup, "friends");
    EXPECT_EQ(UserCommands::AddUser("g", "n", "p", {}).commands[0].text, "GADDUSER g n p");
    EXPECT_EQ(UserCommands::AddUser("g", "", "", {}).refusal, "No User Name specified");
    EXPECT_EQ(UserCommands::AddUser("g", "n", "", {}).refusal, "No User Password specified");
    EXPECT_TRUE(UserCommands::AddUser("g", "two words", "p", {}).Refused());
    EXPECT_TRUE(UserCommands::AddUser("g", "n", "p w", {}).Refused()) << "a blank would shift the masks";

    // With purge on, each DELUSER is followed at once by that user's PURGE.
    EXPECT_EQ(ShownTexts(UserCommands::Delete({"a", "b"}, true)),
              (Texts{"DELUSER a", "PURGE a", "DELUSER b", "PURGE b"}));
    EXPECT_EQ(UserCommands::Delete({"a"}, false).commands[0].effect, GLEffect::DeleteUser);
    EXPECT_EQ(ShownTexts(UserCommands::ReAdd("frank")), Texts{"READD frank"});
    // An empty name gives an empty plan that is not refused, so nothing runs and no error is
    // shown.
    EXPECT_TRUE(UserCommands::Purge("").commands.empty());
    EXPECT_FALSE(UserCommands::Purge("").Refused());
    // <ALL> sends PURGE with no name and carries the PurgeAll effect.
    EXPECT_EQ(UserCommands::Purge("<ALL>").commands[0].text, "PURGE");
    EXPECT_EQ(UserCommands::Purge("<ALL>").commands[0].effect, GLEffect::PurgeAll);
    EXPECT_EQ(UserCommands::Purge("grace").commands[0].text, "PURGE grace");
}

TEST(GLUserCommands, PerUserCommandsOfTheMiscPage)
{
    // GIVE and TAKE send the megabytes as kilobytes. The amount field holds the signed change,
    // positive for GIVE and negative for TAKE.
    const GLCommandPlan give = UserCommands::Credits(true, {"a", "b", "c"}, "1");
    EXPECT_EQ(ShownTexts(give), (Texts{"GIVE a 1024", "GIVE b 1024", "GIVE c 1024"}));
    EXPECT_EQ(give.commands[2].amount, 1024);
    const GLCommandPlan take = UserCommands::Credits(false, {"a"}, "3000000");
    EXPECT_EQ(take.commands[0].text, "TAKE a 3072000000");
    EXPECT_EQ(take.commands[0].amount, -3072000000LL);
    // An amount that cannot be read refuses the plan and builds no commands.
    EXPECT_TRUE(UserCommands::Credits(true, {"a"}, "ten").Refused());
    EXPECT_TRUE(UserCommands::Credits(true, {"a"}, "ten").commands.empty());
    EXPECT_EQ(ShownTexts(UserCommands::Message({"a"}, "hello there")), Texts{"MSG a hello there"});
    EXPECT_TRUE(UserCommands::Message({"a"}, "").Refused());
    EXPECT_EQ(ShownTexts(UserCommands::Change({"a", "b"}, "sratio", "2 1")),
              (Texts{"CHANGE a sratio 2 1", "CHANGE b sratio 2 1"}));
    // A line break in the value refuses the plan, since it would end the command line.
    EXPECT_TRUE(UserCommands::Change({"a"}, "homedir", "/x\n").Refused());
    // ListByGroup replaces a private group's leading * with =. ListByFlag passes the flag name
    // unchanged.
    EXPECT_EQ(UserCommands::ListByGroup("USERS", "*STAFF"), "USERS =STAFF");
    EXPECT_EQ(UserCommands::ListByFlag("USERS", "SITEOP"), "USERS SITEOP");
    EXPECT_EQ(UserCommands::UserInfo("USER", "bob"), "USER bob");
}

TEST(GLGroupCommands, ChangeSendsOnlyFilledFields)
{
    // Old and new name and description are equal, so only the filled credits field is sent, as 500
    // × 1024 = 512000.
    GLGroupForm credits;
    credits.oldName = credits.newName = "users";
    credits.oldDescription = credits.newDescription = "Regular users";
    credits.credits = "500";
    EXPECT_EQ(ShownTexts(GroupCommands::Change(credits)), Texts{"CHANGE =users credits 512000"});

    // With every field filled, the commands follow a fixed order. The rename comes first, so later
    // commands name the new group, and the timeframe keeps a trailing blank for its empty end.
    GLGroupForm all = credits;
    all.newName = "members";
    all.newDescription = "All members";
    all.credits = "";
    all.flagsToAdd = "3";
    all.flagsToRemove = "1";
    all.maxLogins = "3";
    all.allotment = "100";
    all.allotmentSection = "1";
    all.timeFrameStart = "8";
    all.groupSlots = "2";
    all.leechSlots = "1";
    all.groupLogins = "4";
    all.sectionRatio = "2";
    all.homeDir = "/site/m";
    EXPECT_EQ(ShownTexts(GroupCommands::Change(all)), (Texts{
                                                          "GRPREN users members",
                                                          "GRPNFO members All members",
                                                          "CHANGE =members flags +3-1",
                                                          "CHANGE =members num_logins 3",
                                                          "CHANGE =members wkly_allotment 102400 1",
                                                          "GRPLOG members 4",
                                                          "CHANGE =members timeframe 8 ",
                                                          "CHANGE =members group_slots 2 1",
                                                          "CHANGE =members homedir /site/m",
                                                      }))
        << "a section ratio without its section is not sent";

    // With only flags to remove, the flags command carries -1 and no + part.
    GLGroupForm removeOnly = credits;
    removeOnly.credits = "";
    removeOnly.flagsToRemove = "1";
    EXPECT_EQ(ShownTexts(GroupCommands::Change(removeOnly)), Texts{"CHANGE =users flags -1"});

    GLGroupForm amount = credits;
    // Letters in an amount refuse the whole group change.
    amount.credits = "5 GB";
    EXPECT_TRUE(GroupCommands::Change(amount).Refused());
}

TEST(GLGroupCommands, PrivateGroupsKeepNameAndDescription)
{
    // A private group's name and description cannot change. The new ones are ignored, the other
    // fields are sent under the = prefix, and the notice says so.
    GLGroupForm form;
    form.oldName = "*STAFF";
    form.newName = "Crew";
    form.oldDescription = "Staff lounge";
    form.newDescription = "Staff lounge";
    form.ratio = "0";
    const GLCommandPlan plan = GroupCommands::Change(form);
    EXPECT_EQ(ShownTexts(plan), Texts{"CHANGE =STAFF ratio 0"});
    EXPECT_EQ(plan.notice, GroupCommands::kPrivateNotice);
    // A new name equal to the old one without its * counts as unchanged, so no notice is given.
    form.newName = "STAFF";
    EXPECT_TRUE(GroupCommands::Change(form).notice.empty());

    // Private groups cannot be deleted, while other groups send GRPDEL. GRPADD takes the name,
    // then the description with its blanks.
    EXPECT_EQ(GroupCommands::Delete("*STAFF").refusal, "Can't delete private groups");
    EXPECT_EQ(GroupCommands::Delete("Empty").commands[0].text, "GRPDEL Empty");
    EXPECT_EQ(GroupCommands::Add("Testers", "People who test").commands[0].text, "GRPADD Testers People who test");
    EXPECT_TRUE(GroupCommands::Add("two words", "x").Refused());
    // GroupInfo drops the leading * of a private group.
    EXPECT_EQ(GroupCommands::GroupInfo("GINFO", "*VIP"), "GINFO VIP");
}

TEST(GLGroupCommands, DeleteUsersOfAGroup)
{
    // Only the two member lines, each a name and group before UL:, yield names. The header, sum,
    // SITEOPS and count lines yield none.
    const std::string listing = "200- Detailed User Listing...\n200- a g UL: 1MB DL: 1MB Credit: 1MB\n"
                                "200- b g UL: 1MB DL: 1MB Credit: 1MB\n200- Uploaded: 2MB, Downloaded: 2MB\n"
                                "200- SITEOPS=0\n200 2 Total members.\n";
    const Texts members = GroupCommands::MembersFromListing(listing);
    EXPECT_EQ(members, (Texts{"a", "b"}));
    // A rejected listing yields no members.
    EXPECT_TRUE(GroupCommands::MembersFromListing("550 no such group\n").empty());
    EXPECT_EQ(GroupCommands::MembersListing("USERS", "g"), "USERS =g");

    // Without purge, each DELUSER lowers the group's count by one.
    const GLCommandPlan keep = GroupCommands::DeleteUsers("g", members, false);
    EXPECT_EQ(ShownTexts(keep), (Texts{"DELUSER a", "DELUSER b"}));
    EXPECT_EQ(keep.commands[0].countGroup, "g");
    EXPECT_EQ(keep.commands[0].countDelta, -1);
    const GLCommandPlan purge = GroupCommands::DeleteUsers("g", members, true);
    EXPECT_EQ(ShownTexts(purge), (Texts{"DELUSER a", "PURGE a", "DELUSER b", "PURGE b"}));
    EXPECT_EQ(purge.commands[0].countDelta, 0) << "the group goes next; its count stays";
}

TEST(GLCommandPlans, SeveralGroupsMakeOneRun)
{
    GLGroupForm form;
    form.credits = "500";
    // PlainPlan wraps ready-made texts, and AppendPlan adds each group's commands to the same run
    // in order. The private *STAFF is addressed as =STAFF.
    GLCommandPlan plan = PlainPlan({"GINFO a"});
    for (const char* group : {"couriers", "*STAFF"}) {
        form.oldName = form.newName = group;
        AppendPlan(plan, GroupCommands::Change(form));
    }
    EXPECT_EQ(ShownTexts(plan), (Texts{"GINFO a", "CHANGE =couriers credits 512000", "CHANGE =STAFF credits 512000"}));

    // One unfit group refuses the whole run, and its refusal is the one kept.
    form.oldName = form.newName = "friends";
    form.credits = "lots";
    AppendPlan(plan, GroupCommands::Change(form));
    EXPECT_TRUE(plan.Refused());
    EXPECT_NE(plan.refusal.find("lots"), std::string::npos);
    // Deleting *VIP is refused too, yet the first refusal is the one kept.
    AppendPlan(plan, GroupCommands::Delete("*VIP"));
    EXPECT_NE(plan.refusal.find("lots"), std::string::npos);
}
