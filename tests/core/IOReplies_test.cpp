/*
 * Checks the parsers that read ioFTPD reply text: the users table into IOUserRow values, the
 * user-info box into an IOUserRecord, and the WHO tables of G6 and ioFTPD into OnlineUser rows.
 * Replies come either from sample files through DataFile or from UserInfo, which builds a box
 * around one chosen tagline row so that single cases can vary. Each parser returns something that
 * can be tested for truth, and a 550 refusal must give nothing rather than an empty result.
 */
#include "daemons/WhoRows.h"
#include "daemons/ioftpd/IOReplies.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace sitekeep;
using sitekeep::test::DataFile;

namespace {

// Builds a complete uINFO reply in which every line but the last starts with "200-" as an FTP
// continuation line, and only "200 Command Successful." ends it. The fixed rows give login bob,
// group users and credits 12MB. Thirty blanks follow the IP row before the box's edge, so with the
// default row the Ip2. label stands just before that padding and its value must read as empty.
std::string UserInfo(const std::string& taglineRow, const std::string& ipRow = "Ip1.   *@1.2.3.4   Ip2.")
{
    return "200-.----------------------------------[uINFO]------------.\n"
           "200-|  Login: bob               Group: users          |\n"
           "200-|  " +
           taglineRow +
           "\n"
           "200-|  Credits: 12MB            Ratio  : 1:3          |\n"
           "200-|  " +
           ipRow + std::string(30, ' ') + "|\n200 Command Successful.\n";
}

} // namespace

TEST(IOUsers, RowsOfTheUsersTable)
{
    // The sample table holds nine rows; only its two ends and one overflowing name are pinned.
    const auto users = ParseIOUsers(DataFile("ioftpd/users.txt"));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 9u);
    EXPECT_EQ(users->front(), (IOUserRow{"alice", "friends", "517MB", "515MB"}));
    EXPECT_EQ((*users)[1].name, "averyveryverylongname23"); // wider than its column
    EXPECT_EQ(users->back(), (IOUserRow{"heidi", "siteops", "175MB", "256MB"}));

    // A closing rule is no row; without the table rule there is no table.
    const std::string table = "200-+------------------+\n200-| User | Group | WkUp | WkDn |\n"
                              "200-+------------------+\n200-| bob | users | 1MB | 2MB |\n"
                              "200-+------------------+\n200 Command Successful.\n";
    // Three rules surround the header and bob's row, yet only bob comes out, because the header
    // row is not a user either.
    EXPECT_EQ(ParseIOUsers(table), (std::vector<IOUserRow>{{"bob", "users", "1MB", "2MB"}}));
    // With no table at all the whole result is empty, which keeps a refused command apart from a
    // site with no users.
    EXPECT_FALSE(ParseIOUsers("550 Permission denied.\n"));
}

TEST(IOUserInfo, ReadsTheServersReplies)
{
    // In bob's sample only the first of the kIpCount mask slots is set. The others must come back
    // as empty strings, and the parse leaves the password empty.
    const auto bob = ParseIOUser(DataFile("ioftpd/uinfo-bob.txt"));
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->login, "bob");
    EXPECT_EQ(bob->group, "users");
    EXPECT_EQ(bob->tagline, "Never sleeps");
    EXPECT_EQ(bob->flags, "3");
    EXPECT_EQ(bob->credits, "8936");
    EXPECT_EQ(bob->ratio, "3");
    EXPECT_EQ(bob->weekUp, "370MB");
    EXPECT_EQ(bob->weekDown, "478MB");
    EXPECT_EQ(bob->ips[0], "*@10.148.214.*");
    // The message names the slot as the box labels it, Ip2 onwards, since i counts from zero.
    for (size_t i = 1; i < IOUserRecord::kIpCount; ++i)
        EXPECT_EQ(bob->ips[i], "") << "Ip" << i + 1;
    EXPECT_TRUE(bob->password.empty());

    const auto heidi = ParseIOUser(DataFile("ioftpd/uinfo-heidi.txt"));
    ASSERT_TRUE(heidi);
    EXPECT_EQ(heidi->ratio, "0");
    EXPECT_EQ(heidi->tagline, "No Tagline Set");
    EXPECT_EQ(heidi->ips[1], "*@192.168.1.*");
    EXPECT_EQ(heidi->ips[4], "heidi@*.example.org");

    // As the simulator prints it, CR LF and all: a login wider than its cell, one blank before "Group:".
    const IOUserRecord longName = {.login = "averyveryverylongname23",
                                   .password = "",
                                   .group = "users",
                                   .tagline = "Names may have 23 chars",
                                   .flags = "3",
                                   .credits = "24608",
                                   .ratio = "3",
                                   .weekUp = "304MB",
                                   .weekDown = "370MB",
                                   .ips = {"*@10.85.182.*"}};
    // The record parsed from the simulator's reply must match longName in everything IOUserFields
    // yields; longName sets only the first mask and leaves the other slots default.
    const auto simLongName = ParseIOUser(DataFile("ioftpd/sim-uinfo-averyveryverylongname23.txt"));
    ASSERT_TRUE(simLongName);
    EXPECT_EQ(IOUserFields(*simLongName), IOUserFields(longName));

    // A missing user gives no record at all.
    EXPECT_FALSE(ParseIOUser("550 User 'nobody' does not exist.\n"));
}

TEST(IOUserInfo, TaglinesAndEmptyValues)
{
    struct Case
    {
        const char* what;
        std::string row;
        std::string tagline;
        std::string flags;
    };
    // Three row shapes are tested: a tagline with blanks before the Flags label, a blank cell
    // holding only flags, and a row with no Flags label, where the flags come out empty.
    const Case cases[] = {
        {"trailing blanks before Flags", "Unfo : hello there  Flags: 1AB   |", "hello there", "1AB"},
        {"no tagline", "Unfo :" + std::string(25, ' ') + "Flags: 3 |", "", "3"},
        {"tagline on its own line", "Unfo : just me        |", "just me", ""},
    };
    for (const Case& c : cases) {
        const auto record = ParseIOUser(UserInfo(c.row));
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(record->tagline, c.tagline) << c.what;
        EXPECT_EQ(record->flags, c.flags) << c.what;
        // In every case credits read as "12" from "12MB" and the first mask is found, so the rest
        // of the box is read the same whatever the tagline row holds.
        EXPECT_EQ(record->credits, "12") << c.what;
        EXPECT_EQ(record->ips[0], "*@1.2.3.4") << c.what;
        EXPECT_EQ(record->ips[1], "") << c.what; // a label right before the box's edge
    }
}

TEST(IOUserInfo, LabelsInsideATaglineAreText)
{
    const char* labels[] = {"Login:",  "Group:", "Created:", "Unfo :", "Flags:",  "Credits:", "Ratio  :",
                            "Logins:", "WkUp:",  "WkDn:",    "Last:",  "Groups:", "Ip1.",     "Ip8."};
    for (const char* sample :
         {"ioftpd/uinfo-bob.txt", "ioftpd/uinfo-heidi.txt", "ioftpd/sim-uinfo-averyveryverylongname23.txt"}) {
        const std::string original = DataFile(sample);
        const auto expected = ParseIOUser(original);
        ASSERT_TRUE(expected) << sample;
        // at lies just past "Unfo : ", seven characters, and end is the next "Flags:", so the
        // replaced span is the tagline with its trailing blanks. Two blanks are added back so that
        // Flags stays a separate word.
        const size_t at = original.find("Unfo : ") + 7;
        const size_t end = original.find("Flags:", at);
        for (const std::string label : labels) {
            // Each label appears twice, once followed by a mask-like word and once by a number,
            // the two shapes a field value would take.
            const std::string tagline = "see  " + label + " x@y  " + label + " 7";
            std::string reply = original;
            reply.replace(at, end - at, tagline + "  ");
            auto r = ParseIOUser(reply);
            ASSERT_TRUE(r) << sample << " " << label;
            EXPECT_EQ(r->tagline, tagline) << sample;
            // With the tagline put back, any other difference between the records means a field
            // was taken from inside the tagline.
            r->tagline = expected->tagline;
            EXPECT_EQ(*r, *expected) << "a field read from inside the tagline: " << sample << ", label " << label;

            // Group names are words one blank apart, and a label among them is a name.
            reply = original;
            // The text goes in right after "Groups: ", eight characters, so the label sits among
            // the group names; the whole parse must still equal the original's.
            reply.insert(original.find("Groups: ") + 8, "grp " + label + " x@y ");
            EXPECT_EQ(ParseIOUser(reply), expected)
                << "a field read from the groups: " << sample << ", label " << label;
        }
    }
}

TEST(WhoRows, SessionsOfTheG6AndIoFtpdTables)
{
    // G6's rows leave both the group and the fourth column empty.
    const std::vector<OnlineUser> g6 = {{"12001", "bob", "", "", "0:00:05", "UL cool.tool.v2.0-team.r01"},
                                        {"12002", "alice", "", "", "0:00:05", "DL some_artist-great_album-2"},
                                        {"12003", "erin", "", "", "0:05:12", "IDLE"},
                                        {"20001", "demo", "", "", "0:00:00", "IDLE"}};
    EXPECT_EQ(ParseWhoRows(DataFile("g6/who.txt")), g6);
    // ioFTPD's row is one cell of words; the action keeps its own blanks.
    const std::vector<OnlineUser> io = {{"12001", "bob", "", "", "0:00:05", "UL cool.tool.v2.0-team."},
                                        {"12002", "alice", "", "", "0:00:05", "DL some_artist-great_al"},
                                        {"12003", "erin", "", "", "0:05:12", "IDLE"},
                                        {"20001", "demo", "", "", "0:00:00", "IDLE"}};
    // The same sessions read from the ioFTPD table carry shorter action texts than they do in
    // G6's.
    EXPECT_EQ(ParseWhoRows(DataFile("ioftpd/who.txt")), io);
    // The closing line counts no session, even when it starts with a number.
    EXPECT_EQ(ParseWhoRows("200 3 user(s) connected.\n"), std::vector<OnlineUser>{});
}
