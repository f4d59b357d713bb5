/*
 * Checks how ioFTPD user edits are planned. IOChangeUser compares a stored record with an edited
 * form and plans site commands only for the fields that differ, while IODeleteUser plans the
 * removal of one login. A CommandPlan holds commands whose shown text hides the password, a
 * refusal string that leaves the plan empty, and a notice for changes it chose not to make. The
 * tests pin the order: password, group, credits, ratio, flags and tagline, then every mask
 * deletion before any addition.
 */
#include "daemons/ioftpd/IOUserChange.h"

#include <functional>
#include <gtest/gtest.h>

using namespace sitekeep;

namespace {

using Texts = std::vector<std::string>;

// Both sides of each plan start from this record, so only a case's edit differs. bob has masks in
// the first two of eight slots and no password.
IOUserRecord Bob()
{
    IOUserRecord record;
    record.login = "bob";
    record.group = "users";
    record.tagline = "hello";
    record.flags = "3";
    record.credits = "12";
    record.ratio = "3";
    record.ips = {"*@1.1.1.1", "*@2.2.2.2", "", "", "", "", "", ""};
    return record;
}

} // namespace

TEST(IOChangeUser, SendsWhatDiffers)
{
    struct Case
    {
        const char* what;
        std::function<void(IOUserRecord&)> edit;
        Texts shown;
    };
    // Credits are sent in kilobytes, so a form value of 5 becomes 5000, and 1.2345 becomes 1234.5,
    // cut to 1234. A ratio goes through as written, fraction and all. An empty password means no
    // change, and an emptied group sends CHGRP with the old group alone.
    const Case cases[] = {
        {"nothing", [](auto&) {}, {}},
        {"empty password", [](IOUserRecord& f) { f.password = ""; }, {}},
        {"password", [](IOUserRecord& f) { f.password = "pw"; }, {"CHANGE bob PASSWD ********"}},
        {"group", [](IOUserRecord& f) { f.group = "admins"; }, {"CHGRP bob users admins"}},
        {"no group any more", [](IOUserRecord& f) { f.group = ""; }, {"CHGRP bob users"}},
        {"credits in kilobytes", [](IOUserRecord& f) { f.credits = "5"; }, {"CHANGE bob CREDITS 5000"}},
        {"ratio", [](IOUserRecord& f) { f.ratio = "0"; }, {"CHANGE bob RATIO 0"}},
        {"ratio with a fraction", [](IOUserRecord& f) { f.ratio = "1.5"; }, {"CHANGE bob RATIO 1.5"}},
        {"credits with a fraction, to the whole kilobyte",
         [](IOUserRecord& f) { f.credits = "1.2345"; },
         {"CHANGE bob CREDITS 1234"}},
        {"flags", [](IOUserRecord& f) { f.flags = "3AB"; }, {"CHANGE bob FLAGS 3AB"}},
        {"tagline with blanks", [](IOUserRecord& f) { f.tagline = "new  line"; }, {"CHANGE bob TAGLINE new  line"}},
        {"mask replaced: its DELIP first",
         [](IOUserRecord& f) { f.ips[0] = "*@9.9.9.9"; },
         {"DELIP bob *@1.1.1.1", "ADDIP bob *@9.9.9.9"}},
        {"mask added", [](IOUserRecord& f) { f.ips[5] = "me@host"; }, {"ADDIP bob me@host"}},
        {"mask removed", [](IOUserRecord& f) { f.ips[1] = ""; }, {"DELIP bob *@2.2.2.2"}},
        // Slot for slot, the second slot's ADDIP would come before its DELIP and the mask be lost.
        {"masks swapped", [](IOUserRecord& f) { std::swap(f.ips[0], f.ips[1]); }, {}},
        {"mask moved to a free slot", [](IOUserRecord& f) { std::swap(f.ips[1], f.ips[7]); }, {}},
        {"the same new mask twice", [](IOUserRecord& f) { f.ips[2] = f.ips[3] = "x@y"; }, {"ADDIP bob x@y"}},
        {"several masks: deletions first",
         [](IOUserRecord& f) {
             f.ips[0] = "*@3.3.3.3";
             f.ips[1] = "*@4.4.4.4";
         },
         {"DELIP bob *@1.1.1.1", "DELIP bob *@2.2.2.2", "ADDIP bob *@3.3.3.3", "ADDIP bob *@4.4.4.4"}},
        {"every field, in order",
         [](IOUserRecord& f) {
             // Every scalar field changes at once while the masks stay, so the plan ends with
             // TAGLINE.
             f.password = "pw";
             f.group = "admins";
             f.credits = "7";
             f.ratio = "1";
             f.flags = "1";
             f.tagline = "t";
         },
         {"CHANGE bob PASSWD ********", "CHGRP bob users admins", "CHANGE bob CREDITS 7000", "CHANGE bob RATIO 1",
          "CHANGE bob FLAGS 1", "CHANGE bob TAGLINE t"}},
    };
    // Masks are compared as a set: swapped or moved masks send nothing, and a mask entered twice
    // is added once. Each case plans against a fresh Bob, must not be refused, and is judged by
    // the shown texts alone.
    for (const Case& c : cases) {
        IOUserRecord form = Bob();
        c.edit(form);
        const CommandPlan plan = IOChangeUser(Bob(), form);
        EXPECT_FALSE(plan.Refused()) << c.what << ": " << plan.refusal;
        EXPECT_EQ(ShownTexts(plan), c.shown) << c.what;
    }
}

// The real text carries the password in the clear, while the shown text masks it. The credits
// command keeps the form's value, 5, with "credits" as its field, even though its text says 5000.
// Mask commands are marked with kDelIpField or kAddIpField and carry the mask as their value.
TEST(IOChangeUser, CommandsCarryTheirRealTextAndWhatTheyChange)
{
    IOUserRecord form = Bob();
    form.password = "s3cret";
    form.credits = "5";
    form.ips[0] = "*@9.9.9.9";
    const CommandPlan plan = IOChangeUser(Bob(), form);
    ASSERT_EQ(plan.commands.size(), 4u);
    EXPECT_EQ(plan.commands[0].text, "CHANGE bob PASSWD s3cret");
    EXPECT_EQ(plan.commands[1], (SiteCommand{"CHANGE bob CREDITS 5000", "CHANGE bob CREDITS 5000", "credits", "5"}));
    EXPECT_EQ(plan.commands[2].field, kDelIpField);
    EXPECT_EQ(plan.commands[2].value, "*@1.1.1.1");
    EXPECT_EQ(plan.commands[3].field, kAddIpField);
}

// Emptied flags send no FLAGS command, only a notice, while the ratio change still goes through. A
// plan with no edits has no notice.
TEST(IOChangeUser, EmptiedFlagsAloneStayAsTheyWere)
{
    IOUserRecord form = Bob();
    form.flags.clear();
    form.ratio = "4";
    const CommandPlan plan = IOChangeUser(Bob(), form);
    EXPECT_FALSE(plan.Refused()) << plan.refusal;
    EXPECT_EQ(ShownTexts(plan), Texts{"CHANGE bob RATIO 4"});
    EXPECT_EQ(plan.notice, "Flags cannot be emptied: the flags were left as they are.");
    EXPECT_TRUE(IOChangeUser(Bob(), Bob()).notice.empty());
}

// Each value would break the command's words or its number form. A blank splits the command, and a
// unit, a colon, a minus sign, two points or an empty text is not a plain number. Any one of them
// refuses the whole plan, which then holds no commands.
TEST(IOChangeUser, RefusesValuesThatWouldBreakTheCommand)
{
    const std::pair<const char*, std::function<void(IOUserRecord&)>> cases[] = {
        {"credits with a unit", [](IOUserRecord& f) { f.credits = "5MB"; }},
        {"empty credits", [](IOUserRecord& f) { f.credits = ""; }},
        {"ratio", [](IOUserRecord& f) { f.ratio = "1:3"; }},
        {"flags with a blank", [](IOUserRecord& f) { f.flags = "1 A"; }},
        {"credits with two points", [](IOUserRecord& f) { f.credits = "1.2.3"; }},
        {"negative ratio", [](IOUserRecord& f) { f.ratio = "-1"; }},
        {"group of two words", [](IOUserRecord& f) { f.group = "a b"; }},
        {"mask of two words", [](IOUserRecord& f) { f.ips[4] = "a@b c@d"; }},
        {"password with a blank", [](IOUserRecord& f) { f.password = "a b"; }},
    };
    for (const auto& [what, edit] : cases) {
        IOUserRecord form = Bob();
        edit(form);
        const CommandPlan plan = IOChangeUser(Bob(), form);
        EXPECT_TRUE(plan.Refused()) << what;
        EXPECT_TRUE(plan.commands.empty()) << what;
    }
    // An old record with no login is refused too, since every command names the user; a delete
    // with an empty name is refused likewise.
    IOUserRecord nobody = Bob();
    nobody.login.clear();
    EXPECT_TRUE(IOChangeUser(nobody, Bob()).Refused());
    EXPECT_EQ(ShownTexts(IODeleteUser("bob")), Texts{"DELUSER bob"});
    EXPECT_TRUE(IODeleteUser("").Refused());
}
