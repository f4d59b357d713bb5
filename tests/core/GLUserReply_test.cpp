// The glFTPD user query reply and the date conversions of the user tables.
#include "daemons/glftpd/UserReplyParser.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace sitekeep;

namespace {

// Reads a recorded reply from the glftpd folder of the test data.
std::string Fixture(const std::string& name)
{
    return sitekeep::test::DataFile("glftpd/" + name);
}

// A user box with the given lines between the comment and the closing rule.
std::string Box(const std::string& comment, const std::vector<std::string>& lines)
{
    // The comment sits on its own line before the box, so box rows can hold any labels without
    // touching it.
    std::string reply = "200- User Comment: " + comment + "\n200- +====+\n";
    for (const std::string& line : lines)
        reply += "200- |  " + line + " |\n";
    return reply + "200- +====+\n200 Command Successful.\n";
}

} // namespace

TEST(GLUserReply, DefaultLayoutGivesEveryField)
{
    const auto r = ParseUserReply(Fixture("user-heidi.txt"), "heidi");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->comment, "Nuker");
    EXPECT_EQ(r->name, "heidi");
    EXPECT_EQ(r->timeOnToday, "0m");
    EXPECT_EQ(r->flags, "1A");
    EXPECT_EQ(r->ratio, "Unlimited");
    EXPECT_EQ(r->totalLogins, "484");
    EXPECT_EQ(r->maxLogins, "2");
    EXPECT_EQ(r->maxSimUploads, "Unlimited");
    EXPECT_EQ(r->maxUploadSpeed, "0.0");
    EXPECT_EQ(r->weeklyAllotment, "Unlimited");
    EXPECT_EQ(r->timeLimit, "Unlimited");
    EXPECT_EQ(r->groupSlots, "0");
    EXPECT_EQ(r->leechSlots, "0");
    EXPECT_EQ(r->tagline, "No Tagline Set");
    EXPECT_EQ(r->groups, "siteops");
    EXPECT_EQ(r->privateGroups, "*STAFF");
    EXPECT_EQ(r->created, "09-17-26");
    // The date runs straight into the closing "|".
    EXPECT_EQ(r->lastSeen, "Fri Oct 23 15:00:21 2026");
    EXPECT_EQ(r->idleTime, "Disabled");
    EXPECT_EQ(r->credits, "16985.0");
    EXPECT_EQ(r->currentLogins, "0");
    EXPECT_EQ(r->sameIp, "Unlimited");
    EXPECT_EQ(r->bytesNuked, "0");
    EXPECT_EQ(r->messagesWaiting, "0");
    // Empty slots between filled ones stay empty.
    const std::array<std::string, 10> ips = {
        "*@10.99.176.*", "*@192.168.1.*", "", "", "heidi@*.example.org", "", "", "", "", ""};
    // IP0 to IP9 fill slots 0 to 9 by their number, so blank slots between filled ones stay in
    // place.
    EXPECT_EQ(r->ip, ips);
    // Fields the reply does not fill stay empty.
    EXPECT_TRUE(r->password.empty());
    EXPECT_TRUE(r->allotmentSection.empty());
}

TEST(GLUserReply, EverySampleGivesItsFields)
{
    // The fields each sample shows, by key (heidi's are read in full above).
    const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> samples[] = {
        {"user-alice.txt",
         {{"comment", "Group admin of friends"},
          {"flags", "23"},
          {"ratio", "2"},
          {"total_logins", "814"},
          {"weekly_allotment", "100"},
          {"group_slots", "3"},
          {"leech_slots", "1"},
          {"tagline", "Hello big world"},
          {"groups", "friends users"},
          {"private_groups", ""},
          {"created", "11-03-24"},
          {"last_seen", "Mon Nov 23 16:08:03 2026"},
          {"credits", "11781.0"},
          {"current_logins", "1"},
          {"max_sim_uploads", "Unlimited"},
          {"bytes_nuked", "0"}}},
        {"user-bob-2.00.txt",
         {{"comment", "Uploads daily"},
          {"flags", "3"},
          {"ratio", "3"},
          {"max_sim_uploads", "2"},
          {"max_sim_downloads", "3"},
          {"max_upload_speed", "250.0"},
          {"times_nuked", "1"},
          {"bytes_nuked", "2048"},
          {"group_slots", ""},
          {"leech_slots", ""},
          {"tagline", "Never sleeps"},
          {"groups", "users"},
          {"private_groups", "*VIP"},
          {"last_seen", "Sat Nov 28 23:28:59 2026"},
          {"credits", "8727.0"}}},
        // As the simulator prints them, CR LF and all: 2.12 with a name that fills its column and an
        // empty comment, 2.00 without the slots line.
        {"sim-2.12-user-averyveryverylongname23.txt",
         {{"comment", ""},
          {"time_on_today", "0m"},
          {"flags", "3"},
          {"ratio", "3"},
          {"total_logins", "531"},
          {"max_logins", "2"},
          {"max_sim_uploads", "Unlimited"},
          {"max_upload_speed", "0.0"},
          {"times_nuked", "0"},
          {"weekly_allotment", "Unlimited"},
          {"allotment_section", ""},
          {"time_limit", "Unlimited"},
          {"group_slots", "0"},
          {"leech_slots", "0"},
          {"tagline", "Names may have 23 chars"},
          {"groups", "users"},
          {"private_groups", ""},
          {"created", "12-19-22"},
          {"last_seen", "Tue Oct 20 01:36:50 2026"},
          {"idle_time", "Disabled"},
          {"credits", "24032.0"},
          {"current_logins", "0"},
          {"same_ip", "Unlimited"},
          {"max_sim_downloads", "Unlimited"},
          {"max_download_speed", "0.0"},
          {"bytes_nuked", "0"},
          {"messages_waiting", "0"}}},
        {"sim-2.00-user-erin.txt",
         {{"comment", ""},
          {"time_on_today", "0m"},
          {"flags", "3"},
          {"ratio", "3"},
          {"total_logins", "497"},
          {"max_logins", "2"},
          {"max_sim_uploads", "Unlimited"},
          {"max_upload_speed", "0.0"},
          {"times_nuked", "0"},
          {"weekly_allotment", "Unlimited"},
          {"allotment_section", ""},
          {"time_limit", "Unlimited"},
          {"group_slots", ""},
          {"leech_slots", ""},
          {"tagline", "Race to the top"},
          {"groups", "couriers"},
          {"private_groups", ""},
          {"created", "03-06-23"},
          {"last_seen", "Sun Nov 29 10:40:53 2026"},
          {"idle_time", "15"},
          {"credits", "38608.0"},
          {"current_logins", "1"},
          {"same_ip", "2"},
          {"max_sim_downloads", "Unlimited"},
          {"max_download_speed", "0.0"},
          {"bytes_nuked", "0"},
          {"messages_waiting", "0"}}},
    };
    for (const auto& [sample, fields] : samples) {
        auto r = ParseUserReply(Fixture(sample), "u");
        ASSERT_TRUE(r) << sample;
        for (const auto& [key, value] : fields) {
            // Keys name fields in snake case. A null result means the key names no field, and the
            // test stops there.
            const std::string* field = GLUserFieldByKey(*r, key);
            ASSERT_TRUE(field) << key;
            EXPECT_EQ(*field, value) << sample << " " << key;
        }
    }
    EXPECT_EQ(ParseUserReply(Fixture("user-alice.txt"), "u")->ip[0], "*@10.124.41.*");
    // Only the first mask is set in the long-name sample; the other nine slots are empty.
    const std::array<std::string, 10> longNameIps = {"*@10.85.182.*", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(ParseUserReply(Fixture("sim-2.12-user-averyveryverylongname23.txt"), "u")->ip, longNameIps);
    EXPECT_EQ(ParseUserReply(Fixture("sim-2.00-user-erin.txt"), "u")->ip[0], "*@10.93.134.*");
}

TEST(GLUserReply, ReleaseWithoutSlotsLineLeavesBothSlotsEmpty)
{
    const auto r = ParseUserReply(Fixture("user-bob-2.00.txt"), "bob");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->groupSlots, "");
    EXPECT_EQ(r->leechSlots, "");
    EXPECT_EQ(r->ratio, "3");
    EXPECT_EQ(r->tagline, "Never sleeps");
    EXPECT_EQ(r->maxSimDownloads, "3");
    EXPECT_EQ(r->bytesNuked, "2048");
}

TEST(GLUserReply, CellsReadAsAnOperatorReadsThem)
{
    struct Case
    {
        const char* what;
        std::string reply;
        // A pointer to the string member under test, so one table covers different fields.
        std::string GLUserRecord::*field;
        std::string expected;
    };
    // Cells read as the text between labels. Runs of blanks collapse and a trailing blank is
    // dropped. An empty cell before another label stays empty while that label still reads. The
    // "1:" before a ratio is removed, so 1:3 gives 3. Labels inside the comment line are not read
    // as box fields.
    const Case cases[] = {
        {"runs of blanks become one", Box("c", {"Tagline: Hello   big    world   "}), &GLUserRecord::tagline,
         "Hello big world"},
        {"empty tagline", Box("c", {"Tagline:              "}), &GLUserRecord::tagline, ""},
        {"empty cell before the next label", Box("c", {"Flags:                Idle time: Disabled"}),
         &GLUserRecord::flags, ""},
        {"the label after it still reads", Box("c", {"Flags:                Idle time: Disabled"}),
         &GLUserRecord::idleTime, "Disabled"},
        {"1: removed", Box("c", {"Ratio: 1:3"}), &GLUserRecord::ratio, "3"},
        {"ratio 0 stays", Box("c", {"Ratio: 0"}), &GLUserRecord::ratio, "0"},
        {"a missing label reads empty, not the comment", Box("words here", {"Ratio: 1:3"}), &GLUserRecord::flags, ""},
        {"a comment that quotes a label is no label", Box("Flags: fake", {"Flags: 3"}), &GLUserRecord::flags, "3"},
        {"Groups is not read inside Priv Groups", Box("c", {"Priv Groups: *VIP", "Groups: users friends"}),
         &GLUserRecord::groups, "users friends"},
        {"one-digit day loses its padding blank", Box("c", {"Last seen: Thu Jan  6 13:30:31 2003 "}),
         &GLUserRecord::lastSeen, "Thu Jan 6 13:30:31 2003"},
        {"IP slot followed by the next slot", Box("c", {"IP3:        IP4: x@y"}), &GLUserRecord::comment, "c"},
        {"a long comment is kept whole", Box(std::string(300, 'x') + " end", {}), &GLUserRecord::comment,
         std::string(300, 'x') + " end"},
    };
    for (const Case& c : cases) {
        const auto r = ParseUserReply(c.reply, "u");
        ASSERT_TRUE(r) << c.what;
        // Applies the member pointer to the parsed record.
        EXPECT_EQ((*r).*c.field, c.expected) << c.what;
    }
    // The empty IP3 cell stops at the IP4 label, so slot 3 is empty and slot 4 gets x@y.
    const auto masks = ParseUserReply(Box("c", {"IP3:        IP4: x@y"}), "u");
    EXPECT_EQ(masks->ip[3], "");
    EXPECT_EQ(masks->ip[4], "x@y");
}

TEST(GLUserReply, LabelsInsideATaglineOrCommentAreText)
{
    const char* labels[] = {"User Comment",
                            "Username",
                            "Created",
                            "Added by",
                            "Expires",
                            "Time On Today",
                            "Last seen",
                            "Flags",
                            "Idle time",
                            "Ratio",
                            "Credits",
                            "Total Logins",
                            "Current Logins",
                            "Max Logins",
                            "From same IP",
                            "Max Sim Uploads",
                            "Max Sim Downloads",
                            "Max Upload Speed",
                            "Max Download Speed",
                            "Times Nuked",
                            "Bytes Nuked",
                            "Weekly Allotment",
                            "Messages Waiting",
                            "Time Limit",
                            "Gadmin/Leech Slots",
                            "Tagline",
                            "Groups",
                            "Priv Groups",
                            "IP0",
                            "IP5",
                            "IP9"};
    // Every sample reply: the record read with a tagline and a comment that hold each label in turn is
    // the sample's own record but for those two values.
    for (const char* sample : {"user-heidi.txt", "user-alice.txt", "user-bob-2.00.txt",
                               "sim-2.12-user-averyveryverylongname23.txt", "sim-2.00-user-erin.txt"}) {
        const std::string original = Fixture(sample);
        const auto expected = ParseUserReply(original, "u");
        ASSERT_TRUE(expected) << sample;
        // "Tagline: " and "Comment: " are both nine characters, so these offsets point at the
        // first character of each value. The tagline ends at its closing "|", and the comment at
        // the end of its line.
        const size_t taglineAt = original.find("Tagline: ") + 9;
        const size_t taglineEnd = original.find('|', taglineAt);
        const size_t commentAt = original.find("Comment: ") + 9;
        const size_t commentEnd = original.find('\n', commentAt);
        for (const std::string label : labels) {
            // Two blanks before the label, as in the gap of a two-column row, and a "|" inside the
            // tagline.
            const std::string tagline = "see  " + label + ": fake ok | " + label + ": 7";
            // The comment holds the label twice, once right at its start, where a field line would
            // begin.
            const std::string comment = label + ": fake  " + label + ": 7";
            std::string reply = original;
            // The blank put back before the closing "|" keeps the row's shape.
            reply.replace(taglineAt, taglineEnd - taglineAt, tagline + " ");
            reply.replace(commentAt, commentEnd - commentAt, comment);
            auto r = ParseUserReply(reply, "u");
            ASSERT_TRUE(r) << sample << " " << label;
            // The two blanks after "see" collapse to one, but the "|" and both quoted labels stay
            // in the tagline.
            EXPECT_EQ(r->tagline, "see " + label + ": fake ok | " + label + ": 7") << sample;
            EXPECT_EQ(r->comment, comment) << sample;
            // Copying the expected tagline and comment back makes the equality check cover every
            // other field. Any field picked up from inside these values then shows as a mismatch.
            r->tagline = expected->tagline;
            r->comment = expected->comment;
            EXPECT_EQ(*r, *expected) << "a field read from inside a value: " << sample << ", label " << label;
        }
    }
}

TEST(GLUserReply, NoCommentLineIsNoRecord)
{
    // A reply without the "User Comment: " line is no record, whatever its code.
    EXPECT_FALSE(ParseUserReply("550 User nobody does not exist.\n", "nobody"));
    EXPECT_FALSE(ParseUserReply("", "x"));
    EXPECT_FALSE(ParseUserReply("200- User Comment:\n", "x")) << "the marker has its trailing blank";
    // The marker alone, with its blank and nothing after it, is enough for a record.
    EXPECT_TRUE(ParseUserReply("200- User Comment: ", "x"));
}

TEST(GLUserReply, DatesBecomeSortable)
{
    // MM-DD-YY is turned around to YYYY-MM-DD. Two-digit years 69 to 99 fall in the 1900s and 00
    // to 68 in the 2000s, as the 68 and 69 cases show. "0" and empty text pass through unchanged.
    const std::pair<const char*, const char*> created[] = {
        // Year, month, day, so the text sorts as the date: a year 24 is 2024, not 1924.
        {"01-31-03", "2003-01-31"},
        {"12-05-99", "1999-12-05"},
        {"06-15-10", "2010-06-15"},
        {"03-11-24", "2024-03-11"},
        {"12-31-68", "2068-12-31"},
        {"01-01-69", "1969-01-01"},
        {"0", "0"},
        {"", ""},
    };
    for (const auto& [in, out] : created)
        EXPECT_EQ(SortableCreated(in), out) << in;
    // Dates become YYYY-MM-DD HH:MM:SS with the day padded to two digits. English months and the
    // forms Maj and Okt are known. An unknown month leaves its field empty, as in "2026--23". Text
    // that is not a date, like "Never", passes through.
    const std::pair<const char*, const char*> lastSeen[] = {
        {"Thu Jan 16 13:30:31 2003", "2003-01-16 13:30:31"},
        {"Thu Jan 6 13:30:31 2003", "2003-01-06 13:30:31"},
        {"Fri May 23 15:00:21 2026", "2026-05-23 15:00:21"},
        {"Fri Maj 23 15:00:21 2026", "2026-05-23 15:00:21"},
        {"Fri Oct 2 15:00:21 2026", "2026-10-02 15:00:21"},
        {"Fri Okt 23 15:00:21 2026", "2026-10-23 15:00:21"},
        {"Fri Xyz 23 15:00:21 2026", "2026--23 15:00:21"},
        {"Never", "Never"},
        {"", ""},
    };
    for (const auto& [in, out] : lastSeen)
        EXPECT_EQ(SortableLastSeen(in), out) << in;
}

TEST(GLUserReply, DetailsForTheTable)
{
    GLUserRecord r;
    r.privateGroups = "*STAFF *VIP";
    r.created = "01-31-03";
    r.lastSeen = "Never";
    r.comment = "hi";
    r.totalLogins = "7";
    r.ratio = "3";
    // The details keep only the first of the private groups, convert the created date, keep
    // "Never" as it stands, and are marked loaded.
    const UserDetails row = DetailsFromRecord(r);
    EXPECT_TRUE(row.loaded);
    EXPECT_EQ(row.privateGroup, "*STAFF");
    EXPECT_EQ(row.created, "2003-01-31");
    EXPECT_EQ(row.lastSeen, "Never");
    EXPECT_EQ(row.comment, "hi");
    // A record without private groups gives an empty private group.
    EXPECT_EQ(DetailsFromRecord(GLUserRecord{}).privateGroup, "");
}
