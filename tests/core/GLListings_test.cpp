// The glFTPD listings: users, groups, statistics, who is online, credits per group; and the user table.
#include "daemons/glftpd/GroupCredits.h"
#include "daemons/glftpd/GroupsListingParser.h"
#include "daemons/glftpd/OnlineList.h"
#include "daemons/glftpd/SiteCommands.h"
#include "daemons/glftpd/SiteStatistics.h"
#include "daemons/glftpd/UserTable.h"
#include "daemons/glftpd/UserTotals.h"
#include "daemons/glftpd/UsersListingParser.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace sitekeep;

namespace {

// Reads a recorded reply from the glftpd folder of the test data, so each test names only the
// sample file.
std::string Fixture(const std::string& name)
{
    return sitekeep::test::DataFile("glftpd/" + name);
}

// Builds a USERS reply as the server prints it: a header line, each given line behind the "200- "
// continuation prefix, then a closing line that ends the reply. The default closing reports zero
// members. Tests that pass their own closing show that it is never read as a user, even when it
// looks like one.
std::string Listing(const std::vector<std::string>& lines, const std::string& closing = "200 0 Total members.")
{
    std::string reply = "200- Detailed User Listing...\n";
    for (const std::string& line : lines)
        reply += "200- " + line + "\n";
    return reply + closing + "\n";
}

// Builds an expected row. Any column left out stays empty, as the parser leaves it when a listing
// line lacks that field.
UserRow Row(std::string name, std::string group = {}, std::string up = {}, std::string down = {},
            std::string credits = {})
{
    UserRow row;
    row.name = std::move(name);
    row.group = std::move(group);
    row.uploaded = std::move(up);
    row.downloaded = std::move(down);
    row.credits = std::move(credits);
    return row;
}

// Reduces rows to their names, for checks that care only which users were read and in what order.
std::vector<std::string> Names(const std::vector<UserRow>& rows)
{
    std::vector<std::string> names;
    for (const UserRow& row : rows)
        names.push_back(row.name);
    return names;
}

} // namespace

TEST(GLUsersListing, ActiveAndDeletedListingsGiveTheirRows)
{
    const auto active = ParseUserRows(Fixture("users.txt"));
    ASSERT_TRUE(active);
    const auto& rows = *active;
    // The fixture lists nine users. The long name in the second row must not stop the parser from
    // reading the columns after it.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], Row("alice", "friends", "877", "758", "11.8"));
    // A 23-character name pushes the columns right.
    EXPECT_EQ(rows[1], Row("averyveryverylongname23", "users", "605", "503", "24.0"));
    EXPECT_EQ(rows[8].name, "heidi");

    // The deleted listing has the same layout and gives only its two users, in listing order.
    const auto deleted = ParseUserRows(Fixture("users-deleted.txt"));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(Names(*deleted), (std::vector<std::string>{"frank", "grace"}));
}

TEST(GLUsersListing, OddListings)
{
    struct Case
    {
        const char* what;
        std::string reply;
        std::vector<UserRow> rows;
    };
    // The totals line glFTPD prints after the users. The parser stops at it, so lines after it are
    // not read as users.
    const std::string summary = "Uploaded: 0MB, Downloaded: 0MB, Files Up: 0, Files Down: 0";
    // Each case pairs a reply with the rows it must give. Credits arrive in megabytes and come
    // back in thousands with one decimal. So 12350 is 12.35 and rounds half up to 12.4, 12345 is
    // 12.345 and becomes 12.3, and 1,234 with its separator is 1.2. A line without "Credit:"
    // leaves credits empty. A line holding only a name yields a row with only that name.
    const Case cases[] = {
        {"no users", Listing({summary, "SITEOPS=0, GADMINS=0, LEECH=0, DELETED=0"}), {}},
        {"the summary ends the users",
         Listing({"a g UL: 1MB DL: 2MB Credit: 0MB", summary, "x y UL: 1MB"}),
         {Row("a", "g", "1", "2", "0.0")}},
        {"a closing line is no user",
         Listing({"a g UL: 1MB DL: 2MB Credit: 3MB"}, "200 b g UL: 1MB DL: 2MB"),
         {Row("a", "g", "1", "2", "0.0")}},
        {"12350MB rounds half up",
         Listing({"bob users UL: 5MB DL: 6MB Credit: 12350MB"}),
         {Row("bob", "users", "5", "6", "12.4")}},
        {"12345MB is 12.3",
         Listing({"bob users UL: 5MB DL: 6MB Credit: 12345MB"}),
         {Row("bob", "users", "5", "6", "12.3")}},
        {"thousands separators",
         Listing({"bob users UL: 5MB DL: 6MB Credit: 1,234MB"}),
         {Row("bob", "users", "5", "6", "1.2")}},
        {"a line without Credit: stays on its line",
         Listing({"a g UL: 1MB DL: 2MB", "b h UL: 3MB DL: 4MB Credit: 5000MB"}),
         {Row("a", "g", "1", "2", ""), Row("b", "h", "3", "4", "5.0")}},
        {"no group", Listing({"lonely UL: 1MB DL: 2MB Credit: 0MB"}), {Row("lonely", "", "1", "2", "0.0")}},
        {"blanks between amount and unit",
         Listing({"a g UL: 7 MB DL: 8 MB Credit: 9000 MB"}),
         {Row("a", "g", "7", "8", "9.0")}},
        {"a line with nothing but a name", Listing({"strange"}), {Row("strange", "", "", "", "")}},
    };
    for (const Case& c : cases) {
        const auto rows = ParseUserRows(c.reply);
        ASSERT_TRUE(rows) << c.what;
        EXPECT_EQ(*rows, c.rows) << c.what;
        // ParseUsersListing must agree with ParseUserRows on how many users the reply holds.
        EXPECT_EQ(ParseUsersListing(c.reply)->size(), c.rows.size()) << c.what;
    }
    // A reply without the listing header is not a users listing, so both parsers fail rather than
    // return an empty list. An empty reply fails as well.
    EXPECT_FALSE(ParseUserRows("200- Something else\n200 ok\n"));
    EXPECT_FALSE(ParseUsersListing("200- Something else\n200 ok\n"));
    EXPECT_FALSE(ParseUsersListing(""));
}

TEST(GLUserTable, FindFollowsRenamesAndMoves)
{
    // Rows are indexed in listing order, so bob is row 2, after alice and the long name.
    UserTable table(*ParseUserRows(Fixture("users.txt")));
    EXPECT_EQ(table.Find("bob"), 2);
    // Lookup is case-sensitive.
    EXPECT_EQ(table.Find("Bob"), -1);
    // Renaming moves the lookup from the old name to the new one at the same index.
    table.Rename(2, "robert");
    EXPECT_EQ(table.Find("bob"), -1);
    EXPECT_EQ(table.Find("robert"), 2);
    UserDetails queried;
    queried.loaded = true;
    queried.comment = "queried";
    // Details are kept per row. A row whose details were never set reports the comment "---".
    table.SetDetails(3, queried);
    EXPECT_EQ(table.Details(0).comment, "---");
    // Take removes row 0 and returns it with its details, so every later row moves up one. robert
    // goes from 2 to 1, and the details set on row 3 are now found at row 2.
    auto [taken, details] = table.Take(0);
    EXPECT_EQ(taken.name, "alice");
    EXPECT_EQ(table.Find("robert"), 1);
    EXPECT_EQ(table.Details(2), queried) << "details move with their row";
    // An appended row goes to the end. When a name occurs twice, Find returns the lower index, and
    // a row appended without details is not loaded.
    table.Append(taken);
    EXPECT_EQ(table.Find("alice"), table.Count() - 1);
    table.Append(Row("alice"));
    EXPECT_EQ(table.Find("alice"), table.Count() - 2) << "the first row of a name is found";
    EXPECT_FALSE(table.Details(table.Count() - 1).loaded);
    // Clear removes every row, so no name is found afterwards.
    table.Clear();
    EXPECT_EQ(table.Find("alice"), -1);
}

TEST(GLGroupsListing, GroupsAndPrivateGroups)
{
    const auto listing = ParseGroupsListing(Fixture("groups.txt"));
    ASSERT_TRUE(listing);
    // Six public groups. The member count stays the text from the listing.
    ASSERT_EQ(listing->groups.size(), 6u);
    EXPECT_EQ(listing->groups[0], (GroupRow{"Empty", "A group without members", "0"}));
    EXPECT_EQ(listing->groups[5], (GroupRow{"users", "Regular users", "5"}));
    // Names starting with "*" form the private section and carry only a name and a description.
    EXPECT_EQ(listing->privateGroups, (std::vector<PrivateGroupRow>{{"*STAFF", "Staff lounge"}, {"*VIP", "VIP area"}}));
    EXPECT_TRUE(listing->privateSectionReached);

    // A listing with no private section. The "(  12)" cell gives the member count 12, the group
    // has no description, and the blank rows and the totals line give no groups.
    const std::string noPrivate =
        "200- #users  Group Abbr.      Group Description\n200- -----\n"
        "200- (  12)  crew             \n200- \n200-  \n200- 1 user groups, 0 privileged groups.\n"
        "200 Command Successful.\n";
    const auto plain = ParseGroupsListing(noPrivate);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->groups, (std::vector<GroupRow>{{"crew", "", "12"}}));
    EXPECT_TRUE(plain->privateGroups.empty());
    // The flag stays false when the listing has no private part, even though the parse succeeds.
    EXPECT_FALSE(plain->privateSectionReached);
    // Without the column header the reply is no groups listing, and the parse fails.
    EXPECT_FALSE(ParseGroupsListing("200- Groups:\n200 ok\n"));
}

TEST(GLStatistics, SumAtTheUnitColumn)
{
    // The second argument is the column where each row's "M" of "MB" must stand. GPAL rows put it
    // at 67, so at 62 no row matches and the sum is zero.
    EXPECT_EQ(SumStatistics(Fixture("alup.txt"), 62), 1247 + 877 + 605 + 489 + 419);
    EXPECT_EQ(SumStatistics(Fixture("gpal.txt"), 67), 1895 + 1247 + 877 + 346 + 141);
    EXPECT_EQ(SumStatistics(Fixture("gpal.txt"), 62), 0) << "no M at the column";

    const std::string rule = "200- |-------|\n";
    // Builds one statistics row whose size ends just before column 62. The line is padded with
    // blanks to 62 minus the size's length, so with "1,234" the text fills columns 57 to 61 and
    // "M" lands on 62.
    auto row = [](const std::string& size) {
        std::string line = "200- [01] user";
        line.resize(62 - size.size(), ' ');
        return line + size + "MB  12.0K/s\n";
    };
    // Rows count only after the "|---|" rule, and separators are dropped, so 1,234 plus 5 is 1239.
    EXPECT_EQ(SumStatistics(rule + row("1,234") + row("5") + "200 ok\n", 62), 1239);
    // The row "[02] x  12" has no M at column 62, so the 9 in the row after it is never added.
    EXPECT_EQ(SumStatistics(rule + row("7") + "200- [02] x  12\n" + row("9"), 62), 7) << "stops at the first miss";
    EXPECT_EQ(SumStatistics(row("7"), 62), 0) << "no rule";

    // Sums are in megabytes and shown as gigabytes with three decimals: 12345 is 12.345 GB and 50
    // is 0.050 GB.
    const std::pair<int64_t, const char*> sums[] = {
        {12345, "12.345 GB"}, {512, "0.512 GB"}, {50, "0.050 GB"}, {0, "0.000 GB"}, {1000, "1.000 GB"}};
    for (const auto& [mb, text] : sums)
        EXPECT_EQ(FormatStatisticsSum(mb), text);
}

TEST(GLStatistics, CommandsOfTheButtons)
{
    // Kinds are looked up by the exact command word, so the lowercase word finds nothing.
    const auto dayDown = FindStatisticsKind("DAYDN");
    const auto groupAll = FindStatisticsKind("GPAL");
    ASSERT_TRUE(dayDown && groupAll);
    EXPECT_EQ(groupAll->column, 67);
    // The count follows the word. "<ALL>" adds no group filter, while a group adds "=" before its
    // name with a leading "*" dropped. An empty count is left out.
    EXPECT_EQ(StatisticsCommand(*dayDown, "10", "<ALL>"), "DAYDN 10");
    EXPECT_EQ(StatisticsCommand(*dayDown, "10", "*STAFF"), "DAYDN 10 =STAFF");
    EXPECT_EQ(StatisticsCommand(*dayDown, "", "users"), "DAYDN =users");
    EXPECT_EQ(StatisticsCommand(*groupAll, "5", "users"), "GPAL 5") << "group lists take no filter";
    EXPECT_FALSE(FindStatisticsKind("daydn"));
}

TEST(GLOnlineList, PidAndUserOfEveryRow)
{
    const auto users = ParseOnlineList(Fixture("swho.txt"));
    ASSERT_TRUE(users);
    // The SWHO table gives session number, user and two times, while group and action stay empty.
    EXPECT_EQ(*users, (std::vector<OnlineUser>{{"12001", "bob", "", "0:30:00", "0:00:05", ""},
                                               {"12002", "alice", "", "1:00:00", "0:00:05", ""},
                                               {"12003", "erin", "", "1:30:00", "0:05:12", ""},
                                               {"20001", "demo", "", "0:00:00", "0:00:00", ""}}));
    // A lone table row with no header before it is not an online list.
    EXPECT_FALSE(ParseOnlineList("200- | 1 | bob |\n200 ok\n"));
    // WHO: no session numbers, a tagline may hold several blanks, and the totals below are no rows.
    EXPECT_EQ(ParseWhoActions(Fixture("who.txt")),
              (std::vector<OnlineUser>{{"", "bob", "users", "", "", "UL: cool.tool.v2.0-tea"},
                                       {"", "alice", "friends", "", "", "DL: some_artist-great_"},
                                       {"", "erin", "couriers", "", "", "IDLE for 0:05:12"},
                                       {"", "demo", "siteops", "", "", "IDLE for 0:00:00"}}));
    // The WHO parser finds no actions in SWHO's table cut from its first "200- |" line on.
    EXPECT_FALSE(ParseWhoActions(Fixture("swho.txt").substr(Fixture("swho.txt").find("200- |"))));
    // The SWHO reply cut just before its first user row still parses, as an empty list rather than
    // a failure.
    const auto empty = ParseOnlineList(Fixture("swho.txt").substr(0, Fixture("swho.txt").find("200- | 12001")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(GLGroupCredits, SumsTheGroupColumnExactly)
{
    // u1 and u4 are in group a, u2 is in abc, and the user named a is in group b.
    const std::string listing = Listing({"u1 a UL: 1MB DL: 1MB Credit: 600MB", "u2 abc UL: 1MB DL: 1MB Credit: 500MB",
                                         "a b UL: 1MB DL: 1MB Credit: 1000MB", "u4 a UL: 1MB DL: 1MB Credit: 500MB"});
    // Group a sums 600 + 500 = 1100, shown as 1.1 GB. abc has 500, shown in megabytes since it is
    // under 1000. b has 1000, shown as 1.0 GB. none has no members and reads 0.0 GB. The total of
    // 2600 is 2.6 GB.
    const auto result = ComputeGroupCredits(listing, {"a", "abc", "b", "none"});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->rows.size(), 4u);
    EXPECT_EQ(result->rows[0].megabytes, 1100) << "a user named a and the group abc do not count for a";
    EXPECT_EQ(result->rows[0].text, "1.1 GB");
    EXPECT_EQ(result->rows[1].text, "500 MB");
    EXPECT_EQ(result->rows[2].text, "1.0 GB");
    EXPECT_EQ(result->rows[3].text, "0.0 GB");
    EXPECT_EQ(result->totalText, "2.6 GB");
    // A total of zero is shown in megabytes, unlike a zero row.
    EXPECT_EQ(ComputeGroupCredits(listing, {"none"})->totalText, "0 MB");
    EXPECT_EQ(GroupCreditsTotalText(999), "999 MB");
    // A reply that is no users listing gives no result.
    EXPECT_FALSE(ComputeGroupCredits("200 nothing\n", {"a"}));
}

TEST(GLUserTotals, HeadersAddUpLargeSitesExactly)
{
    // 3 TB uploaded by each of two users: past what 32 bits hold in megabytes times a thousand users.
    const UserTable table({Row("a", "g", "3000000", "5", "12.3"), Row("b", "g", "3000000", "x", "-0.5"),
                           Row("c", "g", "7", "2147483648", "4000000000.9")});
    // Columns are summed in 64 bits. Uploaded is 3000000 + 3000000 + 7 = 6000007. Downloaded is 5
    // + 2147483648 = 2147483653, with the unreadable "x" counting as zero. Credits in tenths are
    // 123 - 5 + 40000000009 = 40000000127, shown as 4000000012.7.
    const UserTotals totals = SumUserTable(table);
    EXPECT_EQ(totals.UsersHeader(), "Total: 3");
    EXPECT_EQ(totals.CreditsHeader(), "Credits: 4000000012.7");
    EXPECT_EQ(totals.UploadedHeader(), "UL: 6000007 MB");
    EXPECT_EQ(totals.DownloadedHeader(), "DL: 2147483653 MB");
    // An empty table still shows one decimal.
    EXPECT_EQ(SumUserTable(UserTable()).CreditsHeader(), "Credits: 0.0");

    // Credits become tenths. One decimal digit is kept and further digits are cut, so 2.75 is 27.
    // A missing fraction counts as zero, so 7 and 4. are 70 and 40. A leading blank is skipped,
    // and "---" is 0.
    const std::vector<std::pair<std::string, int64_t>> credits = {
        {"12.3", 123}, {"0.0", 0}, {"7", 70}, {"-1.5", -15}, {"2.75", 27}, {"---", 0}, {" 3.1", 31}, {"4.", 40}};
    for (const auto& [text, tenths] : credits)
        EXPECT_EQ(CreditTenths(text), tenths) << text;
    // A negative total under one whole keeps its minus sign.
    UserTotals negative;
    negative.creditTenths = -5;
    EXPECT_EQ(negative.CreditsHeader(), "Credits: -0.5");
}

TEST(GLSiteCommands, ButtonsAndTheirArguments)
{
    using C = SiteCommands;
    // Each button's builder is paired with the text it must send. An empty count adds nothing, and
    // a dupe argument is passed as it stands, blanks included.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {C::InfoCommand(C::Info::Welcome), "WELCOME"},
        {C::InfoCommand(C::Info::SiteTime), "TIME"},
        {C::InfoCommand(C::Info::LoginLog), "LOGINS"},
        {C::InfoCommand(C::Info::Version), "VERS"},
        {C::InfoCommand(C::Info::Requests), "REQUEST"},
        {C::InfoCommand(C::Info::Traffic), "TRAFFIC"},
        {C::DirListCommand(C::DirList::New, "10"), "NEW 10"},
        {C::DirListCommand(C::DirList::Unnukes, ""), "UNNUKES"},
        {C::DupeCommand(C::Dupe::Search, "Cool.Tool"), "SEARCH Cool.Tool"},
        {C::DupeCommand(C::Dupe::Undupe, "a b"), "UNDUPE a b"},
        {C::Kill("12001"), "KILL 12001"},
        {C::Kick("bob"), "KICK bob"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
}
