/*
 * Tests the parsers for RaidenFTPD replies. ParseRaidenUser reads one user's labelled info block,
 * ParseRaidenUserList reads the user/group listing, ParseRaidenIpList reads the IP list, and
 * ParseRaidenOnlineUsers and ParseRaidenOnlineSessions read the who table. The group helpers
 * RaidenGroupList, RaidenGroupRows, FixedGroupNames and SplitGroups are tested too. Real replies
 * come from sample files through DataFile; synthetic ones are built by UserReply from label/value
 * rows, usually kBob with one value swapped by With. Every test only hands text to free functions
 * and compares what comes back, so no state is shared and the tests need no order.
 */
#include "daemons/raidenftpd/RaidenLists.h"
#include "daemons/raidenftpd/RaidenUserReply.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace sitekeep;
using sitekeep::test::DataFile;

namespace {

// A "USER" reply with the given label lines, padded as the server pads them.
std::string UserReply(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // A frame rule comes before the labelled rows, as in the sample files.
    std::string reply = "220-.-'-----+----------+----------+-----------------+-----------------\n";
    for (const auto& [label, value] : rows) {
        // Each label is padded to 17 columns so that every colon stands in the same column.
        // "ratio" (5 characters) gets 12 blanks. The longest label used here, "total downloaded",
        // has 16 characters and still gets one blank.
        std::string line = "220-.-' " + label + std::string(17 - label.size(), ' ') + ": " + value;
        // Trailing blanks pad each row to 80 columns, and a row already that long gets two.
        // "220-.-' ratio            : 1:3" is 8 + 17 + 2 + 3 = 30 characters and gets 50 blanks.
        // These blanks are why a value must end at a double blank.
        reply += line + std::string(line.size() < 80 ? 80 - line.size() : 2, ' ') + "\n";
    }
    // The final "220 " line, with a blank instead of "-", closes the multi-line reply.
    return reply + "220 .-' end of user info.\n";
}

// Baseline rows. There are no "created" or "total" rows, so those fields are simply absent from
// replies built on kBob.
const std::vector<std::pair<std::string, std::string>> kBob = {
    {"username", "bob"},      {"group", "users"},           {"class", "normal"},
    {"ratio", "1:3"},         {"status", "enabled"},        {"comment", "hi"},
    {"laston", "2024/01/02"}, {"timeout value", "300 sec"}, {"speed limit", "(dl)unlimited  (ul)250 kb/s"},
};

// Copies kBob and changes the value of every row whose label matches. A label not in kBob leaves
// the copy unchanged and adds no row.
std::vector<std::pair<std::string, std::string>> With(std::string label, std::string value)
{
    auto rows = kBob;
    for (auto& row : rows) {
        if (row.first == label)
            row.second = value;
    }
    return rows;
}

} // namespace

// Each field is compared as the string the record stores. Ratio, timeout and totals hold only
// their number, cut out of the value the server prints.
TEST(RaidenUserReply, ReadsEveryFieldOfTheServersReplies)
{
    const auto bob = ParseRaidenUser(DataFile("raidenftpd/user-bob.txt"));
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->username, "bob");
    EXPECT_EQ(bob->group, "users");
    EXPECT_EQ(bob->userClass, "normal");
    EXPECT_EQ(bob->ratio, "3");
    EXPECT_EQ(bob->status, "enabled");
    EXPECT_EQ(bob->comment, "Uploads daily");
    EXPECT_EQ(bob->created, "2026/08/04");
    EXPECT_EQ(bob->laston, "2026/11/29 00:41:52");
    EXPECT_EQ(bob->totalDownload, "1298");
    EXPECT_EQ(bob->totalUploaded, "419");
    EXPECT_EQ(bob->availableCredit, "8727");
    EXPECT_EQ(bob->timeoutValue, "300");
    // Both speeds come from the one "speed limit" row, split at its "(dl)" and "(ul)" markers.
    // kBob's "(dl)unlimited  (ul)250 kb/s" gives "unlimited" and "250 kb/s".
    EXPECT_EQ(bob->downloadSpeed, "unlimited");
    EXPECT_EQ(bob->uploadSpeed, "250 kb/s");
    EXPECT_EQ(bob->allowedIps, std::vector<std::string>{"*@10.148.214.*"});
    EXPECT_TRUE(bob->deniedIps.empty());

    const auto heidi = ParseRaidenUser(DataFile("raidenftpd/user-heidi.txt"));
    ASSERT_TRUE(heidi);
    EXPECT_EQ(heidi->ratio, "0"); // "unlimited"
    // Several allowed masks come back in the order the sample lists them.
    EXPECT_EQ(heidi->allowedIps, (std::vector<std::string>{"*@10.99.176.*", "*@192.168.1.*", "heidi@*.example.org"}));

    // As the simulator prints it, CR LF and all: two groups, a "-" for no denied mask.
    const RaidenUserRecord alice = {.username = "alice",
                                    .group = "friends,users",
                                    .userClass = "normal",
                                    .ratio = "2",
                                    .status = "enabled",
                                    .laston = "2026/11/24 02:04:33",
                                    .created = "2024/11/03",
                                    .totalDownload = "758",
                                    .totalUploaded = "877",
                                    .availableCredit = "11781",
                                    .timeoutValue = "300",
                                    .comment = "Group admin of friends",
                                    .uploadSpeed = "unlimited",
                                    .downloadSpeed = "unlimited",
                                    .allowedIps = {"*@10.124.41.*"},
                                    .deniedIps = {}};
    // RaidenUserFields of both records are compared, then the two IP lists on their own. An empty
    // deniedIps shows that the "-" is not read as a mask.
    const auto simAlice = ParseRaidenUser(DataFile("raidenftpd/sim-user-alice.txt"));
    ASSERT_TRUE(simAlice);
    EXPECT_EQ(RaidenUserFields(*simAlice), RaidenUserFields(alice));
    EXPECT_EQ(simAlice->allowedIps, alice.allowedIps);
    EXPECT_EQ(simAlice->deniedIps, alice.deniedIps);
}

// A table of single-field checks: each case names a reply, the field to read and the value
// expected there.
TEST(RaidenUserReply, ValuesAtTheirEdges)
{
    struct Case
    {
        const char* what;
        std::string reply;
        // A pointer to a string member, so one table can check different fields. It is applied
        // with .* in the loop below.
        std::string RaidenUserRecord::*field;
        std::string expected;
    };
    using R = RaidenUserRecord;
    // The cases pin these rules. "1:N" keeps N, and "unlimited" becomes "0". A value keeps single
    // blanks but ends at a double blank. A one-word field such as status, timeout or a total ends
    // at its first blank ("enabled now" gives "enabled", "1298 MB" gives "1298"). A field is read
    // only from its own labelled line, never from text in another value such as "classic" or
    // "status quo". A missing label gives an empty string.
    const Case cases[] = {
        {"ratio 1:3", UserReply(With("ratio", "1:3")), &R::ratio, "3"},
        {"ratio 1:10", UserReply(With("ratio", "1:10")), &R::ratio, "10"},
        {"unlimited", UserReply(With("ratio", "unlimited")), &R::ratio, "0"},
        {"single blanks", UserReply(With("comment", "likes long words")), &R::comment, "likes long words"},
        {"double blank ends it", UserReply(With("comment", "likes  long words")), &R::comment, "likes"},
        {"a one-word value ends at a blank", UserReply(With("status", "enabled now")), &R::status, "enabled"},
        // A label inside another line's value is not that label.
        {"name holding a label", UserReply(With("username", "classic")), &R::userClass, "normal"},
        {"comment holding a label", UserReply(With("comment", "status quo")), &R::status, "enabled"},
        // Without padding the value still ends at its line.
        {"laston at its line's end", "220-.-' laston : 2024/01/02 10:11\n220-.-' username : bob\n220 .-' end\n",
         &R::laston, "2024/01/02 10:11"},
        {"missing label", UserReply({{"username", "bob"}, {"group", "users"}}), &R::comment, ""},
        // A label is the text before the colon of its line, wherever the colon stands.
        {"a longer label", UserReply({{"username", "bob"}, {"total downloaded", "1298 MB"}}), &R::totalDownload,
         "1298"},
        {"no frame, colon at the label", "220- username: bob\n220-  total uploaded: 419 MB\n220 end\n",
         &R::totalUploaded, "419"},
        {"a value holding a label and colon", UserReply(With("comment", "group: admins")), &R::group, "users"},
        {"speeds", UserReply(kBob), &R::uploadSpeed, "250 kb/s"},
    };
    // ASSERT_TRUE ends the whole test at the first case that yields no record; c.what names that
    // case in the failure message.
    for (const Case& c : cases) {
        const auto record = ParseRaidenUser(c.reply);
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ((*record).*c.field, c.expected) << c.what;
    }
}

// For each sample, the comment value is replaced with text that starts with a label and a colon
// and also holds "(dl)", "(ul)" and an "x@y" mask. After a double blank the same label appears
// again. Every other field must still match the unmodified parse.
TEST(RaidenUserReply, LabelsInsideACommentAreText)
{
    const char* labels[] = {"username",      "group",       "class",          "ratio",          "status",
                            "laston",        "created",     "total download", "total uploaded", "available credit",
                            "timeout value", "speed limit", "allowed ip",     "denied ip"};
    for (const char* sample :
         {"raidenftpd/user-bob.txt", "raidenftpd/user-heidi.txt", "raidenftpd/sim-user-alice.txt"}) {
        const std::string original = DataFile(sample);
        const auto expected = ParseRaidenUser(original);
        ASSERT_TRUE(expected) << sample;
        // 19 is the length of "comment          : ", which is 7 letters plus 10 padding blanks
        // plus ": ". This matches the 17-column padding that UserReply also builds.
        const size_t at = original.find("comment          : ") + 19;
        // The replaced span runs up to the LF, so it takes the line's padding with it, and a CR
        // too where the sample has one.
        const size_t end = original.find('\n', at);
        for (const std::string label : labels) {
            std::string reply = original;
            reply.replace(at, end - at, label + ": fake (dl)1 (ul)2 x@y  " + label + ": 7");
            auto r = ParseRaidenUser(reply);
            ASSERT_TRUE(r) << sample << " " << label;
            // The comment must end at the double blank, so the second "label: 7" is dropped rather
            // than read as a field.
            EXPECT_EQ(r->comment, label + ": fake (dl)1 (ul)2 x@y") << sample;
            // Copying the original comment back makes the whole-record comparison check only the
            // fields the fake text could have changed.
            r->comment = expected->comment;
            EXPECT_EQ(*r, *expected) << "a field read from inside the comment: " << sample << ", label " << label;
        }
    }
}

// A record needs a username line. An error reply, empty input and an end line alone all give no
// record.
TEST(RaidenUserReply, UnknownUserGivesNoRecord)
{
    EXPECT_FALSE(ParseRaidenUser("500 no such user.\n"));
    EXPECT_FALSE(ParseRaidenUser(""));
    EXPECT_FALSE(ParseRaidenUser("220 .-' end of user info.\n")); // no username
}

TEST(RaidenUserList, UsersWithTheirGroups)
{
    const auto users = ParseRaidenUserList(DataFile("raidenftpd/list-user.txt"));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 9u);
    // A user in two groups keeps them as one comma-joined string.
    EXPECT_EQ(users->front(), (RaidenMembership{"alice", "friends,users"}));
    EXPECT_EQ((*users)[1], (RaidenMembership{"averyveryverylongname23", "users"}));
    EXPECT_EQ(users->back(), (RaidenMembership{"heidi", "siteops"}));

    // Without the begin marker the reply is not a list, so there is no result. Begin and end with
    // nothing between them give an empty list instead, which is not a failure.
    EXPECT_FALSE(ParseRaidenUserList("220 [end   : site list user.]\n"));
    EXPECT_EQ(ParseRaidenUserList("220-[begin : site list user.]\n220 [end   : site list user.]\n"),
              std::vector<RaidenMembership>{});
}

// Entries may share a line, and a group list may run on over later "220-" lines. "users,fri"
// followed by "ends,siteops" joins with no separator into "users,friends,siteops". For dave, the
// leading blank of " couriers" is dropped.
TEST(RaidenUserList, TheListIsReadAcrossItsLines)
{
    const std::string reply = "220-[begin : site list user.]\n"
                              "220-[username] a [group] x [username] b [group] y\n"
                              "220-[username] carol [group] users,fri\n"
                              "220-ends,siteops\n"
                              "220-[username] dave [group]\n"
                              "220- couriers\n"
                              "220 [end   : site list user.]\n";
    EXPECT_EQ(ParseRaidenUserList(reply),
              (std::vector<RaidenMembership>{
                  {"a", "x"}, {"b", "y"}, {"carol", "users,friends,siteops"}, {"dave", "couriers"}}));
}

// Bytes above 0x7F stay inside names, whether they are UTF-8 pairs or a lone 0xA4. A "[group]"
// with nothing after it, or no "[group]" tag at all, gives an empty group.
TEST(RaidenUserList, NamesHoldingTheOldSeparatorByteStayWhole)
{
    // "ä" is C3 A4 in UTF-8; A4 alone is the Latin-1 currency sign.
    const std::string reply = "220-[begin : site list user.]\n"
                              "220-[username] j\xc3\xa4ger [group] s\xc3\xa4nger,users\n"
                              "220-[username] a\xa4"
                              "b [group] \n"
                              "220-[username] carl\n"
                              "220 [end   : site list user.]\n";
    const auto users = ParseRaidenUserList(reply);
    ASSERT_TRUE(users);
    EXPECT_EQ(*users, (std::vector<RaidenMembership>{{"j\xc3\xa4ger", "s\xc3\xa4nger,users"},
                                                     {"a\xa4"
                                                      "b",
                                                      ""},
                                                     {"carl", ""}}));
    // Groups seen in the memberships come first, in first-seen order, then the fixed names not
    // already present. "users" therefore appears only once.
    EXPECT_EQ(RaidenGroupList(*users, {"users", "friends"}),
              (std::vector<std::string>{"s\xc3\xa4nger", "users", "friends"}));
}

TEST(RaidenUserList, GroupListAndRowsOfMembers)
{
    const std::vector<RaidenMembership> users = {{"alice", "friends,users"}, {"bob", "users"}, {"carl", ""}};
    // The fixed names are always offered, each group once, in first-seen order.
    const auto groups = RaidenGroupList(users, FixedGroupNames("siteops, users,,nukers "));
    EXPECT_EQ(groups, (std::vector<std::string>{"friends", "users", "siteops", "nukers"}));
    // Each group row lists its members in user order, and groups without members get empty rows.
    // Users whose group string is empty are collected in a final "*NoGroup*" row.
    EXPECT_EQ(RaidenGroupRows(users, groups), (std::vector<RaidenGroupRow>{{"friends", {"alice"}},
                                                                           {"users", {"alice", "bob"}},
                                                                           {"siteops", {}},
                                                                           {"nukers", {}},
                                                                           {"*NoGroup*", {"carl"}}}));
    // Leading, doubled and trailing commas give no empty group names.
    EXPECT_EQ(SplitGroups(",a,,b,"), (std::vector<std::string>{"a", "b"}));
}

// Each line of the sample gives one allowed and one denied entry, and the two lists keep file
// order. An error reply gives no result.
TEST(RaidenIpList, TheTwoPartsOfEachLine)
{
    const auto ips = ParseRaidenIpList(DataFile("raidenftpd/list-ip.txt"));
    ASSERT_TRUE(ips);
    EXPECT_EQ(ips->allowed, (std::vector<std::string>{"*@127.0.0.1", "*@10.*", "*@192.168.*"}));
    EXPECT_EQ(ips->denied, (std::vector<std::string>{"*@6.6.6.*", "*@evil.example.com"}));
    EXPECT_FALSE(ParseRaidenIpList("500 permission denied.\n"));
}

TEST(RaidenOnlineUsers, NamesOfTheWhoTable)
{
    EXPECT_EQ(ParseRaidenOnlineUsers(DataFile("raidenftpd/who.txt")),
              (std::vector<std::string>{"bob", "alice", "erin", "demo"}));

    const std::string head = "220-RaidenFTPD users online:\n"
                             "220-.---+----------+----------+---------------+-------------.\n"
                             "220-: # | Username | Group    | Since         | Action      :\n"
                             "220-:---+----------+----------+---------------+-------------:\n";
    // "+" marks and blanks are no part of a name; a user called like the old end marker is a user;
    // the last row counts even without a closing rule.
    EXPECT_EQ(ParseRaidenOnlineUsers(head + "220-: 1 | bob +    | users |\n"
                                            "220-: 2 | !EOSEARCH! | users |\n"
                                            "220-: 3 | carol    | users |\n"
                                            "220 3 user(s) online.\n"),
              (std::vector<std::string>{"bob", "!EOSEARCH!", "carol"}));
    // A table header with zero rows is an empty list, but rows without the header (next check)
    // give no result.
    EXPECT_EQ(ParseRaidenOnlineUsers(head + "220 0 user(s) online.\n"), std::vector<std::string>{});
    EXPECT_FALSE(ParseRaidenOnlineUsers("220-: 1 | bob | users |\n220 1 user(s) online.\n"));

    // As sessions: the action ends the row with ":" instead of a bar.
    const auto sessions = ParseRaidenOnlineSessions(DataFile("raidenftpd/who.txt"));
    ASSERT_TRUE(sessions);
    ASSERT_EQ(sessions->size(), 4u);
    EXPECT_EQ(sessions->front(), (OnlineUser{"", "bob", "users", "01:53:37", "", "UL 812kb/s"}));
    EXPECT_EQ(sessions->back(), (OnlineUser{"", "demo", "siteops", "02:23:38", "", "idle 0m00s"}));
}
