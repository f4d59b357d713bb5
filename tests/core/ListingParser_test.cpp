/*
 * Checks ParseListing, which reads a Unix-style LIST reply into parallel columns of names, sizes,
 * dates, weekdays, owners, groups and attributes. Index 0 holds a synthetic ".." with empty cells;
 * directories follow in listing order, then files. firstFileIndex marks where the files begin, and
 * entryCount counts every row including "..". An optional cap on entries sets tooManyEntries, and
 * an overload that refills existing columns returns whether it did so. ListingLineTime and
 * LocalDateTexts give a line's time and its local date and weekday texts, so the tests fix the
 * zone with ZoneGuard and pass a fixed now.
 */
#include "net/ListingParser.h"
#include "net/LocalDateFormatter.h"
#include "support/ListingSample.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

using namespace sitekeep;
using sitekeep::test::ZoneGuard;

namespace {

// A fixed now keeps the year guessed for lines without one the same on every run.
constexpr int64_t kNow = 1781524800; // 2026-06-15 12:00:00 UTC

// Holds one entry's cells in RowAt's order; day holds the times column, which carries the weekday
// name.
struct Row
{
    std::string name, size, date, day, owner, group, attributes;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "{" << r.name << "|" << r.size << "|" << r.date << "|" << r.day << "|" << r.owner << "|" << r.group
              << "|" << r.attributes << "}";
}

// at() throws on a short column, so a column shorter than names fails the test instead of reading
// past its end.
Row RowAt(const ListingColumns& c, size_t i)
{
    auto text = [](std::string_view cell) { return std::string(cell); };
    return {text(c.names.at(i)),  text(c.sizes.at(i)),  text(c.dates.at(i)),     text(c.times.at(i)),
            text(c.owners.at(i)), text(c.groups.at(i)), text(c.attributes.at(i))};
}

TEST(ListingParser, RealWorldLinesGiveTheirColumns)
{
    ZoneGuard tz("UTC0");
    struct Case
    {
        const char* line;
        Row row;
    };
    // The month word is matched without regard to case. The day is printed without a leading zero
    // and the hour with one, so "Jun  1  9:05" becomes day 1 at 09:05. A line with no usable date,
    // such as a bare "9" for the time or an unknown type letter, gets the text of time 0 in UTC.
    // Names keep their inner blanks, and a link keeps its arrow and target.
    const Case cases[] = {
        {"drwxr-xr-x   2 ftp ftp 4096 Jan 10 12:34 my dir",
         {"my dir", "4096", "2026-01-10 12:34", "Sat", "ftp", "ftp", "drwxr-xr-x"}},
        {"lrwxrwxrwx 1 ftp ftp 7 Mar 1 2001 lnk -> target",
         {"lnk -> target", "7", "2001-03-1 00:00", "Thu", "ftp", "ftp", "lrwxrwxrwx"}},
        {"-rw-r--r--   1 glftpd   NoGroup    15781 Jun  1  9:05 Some.Release-GRP.nfo",
         {"Some.Release-GRP.nfo", "15781", "2026-06-1 09:05", "Mon", "glftpd", "NoGroup", "-rw-r--r--"}},
        {"-rw-r--r-- 1 user group 1 DEC 24 2020 upper month",
         {"upper month", "1", "2020-12-24 00:00", "Thu", "user", "group", "-rw-r--r--"}},
        {"-rw-r--r-- 1 user group 1 dec 24 2020 lower month",
         {"lower month", "1", "2020-12-24 00:00", "Thu", "user", "group", "-rw-r--r--"}},
        // "December" is no month word: it is read as a size and the line has no date.
        {"-rw-r--r-- 1 user group 1 December 24 2020 x",
         {"x", "1", "1970-01-1 00:00", "Thu", "user", "group", "-rw-r--r--"}},
        // A day the month does not have counts on from the month's start.
        {"-rw-r--r-- 1 u g 5 Feb 30 2021 feb30", {"feb30", "5", "2021-03-2 00:00", "Tue", "u", "g", "-rw-r--r--"}},
        {"-rw-r--r-- 1 u g 5 Feb 31 10:00 feb31", {"feb31", "5", "2026-03-3 10:00", "Tue", "u", "g", "-rw-r--r--"}},
        // A year is guessed so that the date lies less than 350 days before now.
        {"-rw-r--r-- 1 u g 5 Jun 20 10:00 soon", {"soon", "5", "2026-06-20 10:00", "Sat", "u", "g", "-rw-r--r--"}},
        {"-rw-r--r-- 1 u g 5 Jul 1 10:00 lastyear",
         {"lastyear", "5", "2025-07-1 10:00", "Tue", "u", "g", "-rw-r--r--"}},
        // A device: the name still follows the date.
        {"crw-rw-rw- 1 root root 1, 3 Jan 1 2020 null",
         {"null", "1,", "2020-01-1 00:00", "Wed", "root", "root", "crw-rw-rw-"}},
        // A 'folder' column in place of the link count, and no owner or group.
        {"drwxrwxrwx folder 0 Jun 1 09:05 Incoming",
         {"Incoming", "1", "2026-06-1 09:05", "Mon", "0", "Jun", "drwxrwxrwx"}},
        {"-rw-r--r-- 1 ftp", {"", "", "1970-01-1 00:00", "Thu", "ftp", "", "-rw-r--r--"}},
        {"-rw-r--r-- 1 u g 5 Jun 1 9 short", {"short", "5", "1970-01-1 00:00", "Thu", "u", "g", "-rw-r--r--"}},
        {"xrw-r--r-- 1 u g 5 Jun 1 2001 unknown type",
         {"unknown type", "5", "1970-01-1 00:00", "Thu", "u", "g", "xrw-r--r--"}},
    };
    // Each line gets a CR LF, which must not end up in the name. entryCount 2 is ".." plus the
    // line, and firstFileIndex is 2 only when the line is a directory at index 1. Feb 30 in 2021,
    // whose February has 28 days, lands two days on, on day 2 of March.
    for (const Case& c : cases) {
        ListingColumns columns = ParseListing(std::string(c.line) + "\r\n", kNow);
        ASSERT_EQ(columns.entryCount, 2) << c.line;
        EXPECT_EQ(RowAt(columns, 1), c.row) << c.line;
        EXPECT_EQ(columns.firstFileIndex, c.row.attributes[0] == 'd' ? 2 : 1) << c.line;
    }
}

// The "total" line, blank and whitespace-only lines, and "." give no entries, and the listing's
// own ".." merges into the leading one, so five rows remain. Lines may end in LF alone or not at
// all. Directories keep their listing order, pub before incoming, ahead of the files.
TEST(ListingParser, DirectoriesComeFirstAndNonEntriesAreSkipped)
{
    ZoneGuard tz("UTC0");
    const std::string listing = "total 12\r\n"
                                "\r\n" // blank lines are no entries
                                "drwxr-xr-x 2 ftp ftp 4096 Jan 10 12:34 .\r\n"
                                "   \t \r\n"
                                "\n"
                                "drwxr-xr-x 2 ftp ftp 4096 Jan 10 12:34 ..\r\n"
                                "-rw-r--r-- 1 ftp ftp 120 Jan 10 12:34 a.txt\r\n"
                                "drwxr-xr-x 2 ftp ftp 4096 Jan 10 12:34 pub\r\n"
                                "-rw-r--r-- 1 ftp ftp 9 Jan 10 12:34 b.txt\n"
                                "drwxr-xr-x 2 ftp ftp 4096 Jan 10 12:34 incoming\r\n"
                                "-rw-r--r-- 1 ftp ftp 9 Jan 10 12:34 no-line-end";
    ListingColumns c = ParseListing(listing, kNow);
    EXPECT_EQ(c.names, (std::vector<std::string>{"..", "pub", "incoming", "a.txt", "b.txt"}));
    EXPECT_EQ(c.sizes, (std::vector<std::string>{"", "4096", "4096", "120", "9"}));
    // The leading ".." has empty attributes, size and date.
    EXPECT_EQ(c.attributes[0], "");
    EXPECT_EQ(c.dates[0], "");
    EXPECT_EQ(c.firstFileIndex, 3);
    EXPECT_EQ(c.entryCount, 5);
    for (const auto* column : {&c.attributes, &c.owners, &c.groups, &c.sizes, &c.dates, &c.times})
        EXPECT_EQ(column->size(), c.names.size());

    // Even an empty reply yields the ".." row, with files starting at index 1.
    ListingColumns empty = ParseListing("", kNow);
    EXPECT_EQ(empty.names, std::vector<std::string>{".."});
    EXPECT_EQ(empty.sizes, std::vector<std::string>{""});
    EXPECT_EQ(empty.firstFileIndex, 1);
    EXPECT_EQ(empty.entryCount, 1);
}

TEST(ListingParser, EntriesHaveAMost)
{
    const std::string listing = "total 3\n"
                                "drwxr-xr-x 2 ftp ftp 4096 Jan 10 12:34 .\n"
                                "-rw-r--r-- 1 ftp ftp 1 Jan 10 12:34 a\n"
                                "x\n"
                                "\n"
                                "drwxr-xr-x 2 ftp ftp 4096 Jan 10 12:34 d\n";
    // Lines that are no entries do not count; a line without fields is one, with empty texts.
    ListingColumns atMost = ParseListing(listing, kNow, 3);
    // With a cap of 3, the entries d, a and x just fit, since neither "..", "." nor "total" counts
    // toward it.
    EXPECT_FALSE(atMost.tooManyEntries);
    EXPECT_EQ(atMost.names, (std::vector<std::string>{"..", "d", "a", ""}));
    // x is too short for any other field, so it lands in attributes with an empty name.
    EXPECT_EQ(atMost.attributes.back(), "x");

    // One entry over the cap cuts every column back to the lone ".." row, so no partial listing is
    // left.
    ListingColumns tooMany = ParseListing(listing, kNow, 2);
    EXPECT_TRUE(tooMany.tooManyEntries);
    EXPECT_EQ(tooMany.names, std::vector<std::string>{".."});
    EXPECT_EQ(tooMany.entryCount, 1);
    for (const auto* column : {&tooMany.attributes, &tooMany.owners, &tooMany.sizes, &tooMany.dates})
        EXPECT_EQ(*column, std::vector<std::string>{""});
}

TEST(ListingParser, FieldsAndNamesHoldWhereverTheyFallInTheLine)
{
    ZoneGuard tz("UTC0");
    // Blanks are found 64 bytes at a time: a run of blanks, or a word, that starts, ends or crosses a
    // 64-byte boundary at any offset must come out whole.
    for (size_t k = 1; k <= 140; ++k) {
        // k runs to 140, so each shape crosses two 64-byte boundaries. padded shifts every field
        // after the attributes by k blanks and ends in a name with a double blank and a trailing
        // one. longOwner grows both the owner and the name, and trailing leaves only blanks after
        // the time.
        const std::string padded = "-rw-r--r--" + std::string(k, ' ') + "1 own grp 42 Jan 10 12:34 the  name ";
        const std::string owner(k, 'o');
        const std::string longOwner = "drwxr-xr-x 1 " + owner + " grp 42 Jan 10 2001 " + std::string(k, 'n');
        const std::string trailing = "-rw-r--r-- 1 u g 42 Jan 10 12:34" + std::string(k, ' ');
        // longOwner is a directory, so it sits at index 1, ahead of the two files, which keep
        // their order: padded, then trailing.
        ListingColumns c = ParseListing(padded + "\n" + longOwner + "\r\n" + trailing + "\n", kNow);
        ASSERT_EQ(c.entryCount, 4) << k;
        EXPECT_EQ(RowAt(c, 1), (Row{std::string(k, 'n'), "42", "2001-01-10 00:00", "Wed", owner, "grp", "drwxr-xr-x"}))
            << k;
        EXPECT_EQ(RowAt(c, 2), (Row{"the  name ", "42", "2026-01-10 12:34", "Sat", "own", "grp", "-rw-r--r--"})) << k;
        // Blanks after the time make no name, so the name cell stays empty.
        EXPECT_EQ(RowAt(c, 3), (Row{"", "42", "2026-01-10 12:34", "Sat", "u", "g", "-rw-r--r--"})) << k;
        // The long line's time must equal that of a minimal line with the same date, so the
        // owner's length cannot shift where the date is read.
        EXPECT_EQ(ListingLineTime(longOwner, kNow, 2026), ListingLineTime("- 1 o g 1 Jan 10 2001 n", kNow, 2026)) << k;
    }
}

TEST(ListingParser, RefilledColumnsHoldOnlyTheNewListing)
{
    const std::string big = sitekeep::test::SampleListing(300);
    const std::string small = "-rw-r--r-- 1 u g 5 Jan 10 12:34 a.txt\r\n"
                              "drwxr-xr-x 2 u g 0 Jan 10 12:34 sub\r\n";
    // One ListingColumns is reused across parses, the way a caller refilling a view would use it.
    ListingColumns columns;
    ASSERT_TRUE(ParseListing(big, kNow, columns));
    ASSERT_EQ(columns.entryCount, 300);
    ASSERT_TRUE(ParseListing(small, kNow, columns));
    // A fresh parse of the same text is the reference: after the 300-entry listing, no column may
    // keep rows beyond the small listing's three.
    const ListingColumns fresh = ParseListing(small, kNow);
    EXPECT_EQ(columns.names, (std::vector<std::string>{"..", "sub", "a.txt"}));
    for (auto column : {&ListingColumns::attributes, &ListingColumns::owners, &ListingColumns::groups,
                        &ListingColumns::sizes, &ListingColumns::dates, &ListingColumns::names, &ListingColumns::times})
        EXPECT_EQ(columns.*column, fresh.*column);
    EXPECT_EQ(columns.firstFileIndex, 2);
    EXPECT_EQ(columns.entryCount, 3);

    // A listing with too many entries leaves the columns as they were; an empty one leaves "..".
    EXPECT_FALSE(ParseListing(big, kNow, columns, 5));
    // The refused parse returns false, keeps the earlier columns and counts, and does not set
    // tooManyEntries on them.
    EXPECT_EQ(columns.names, fresh.names);
    EXPECT_EQ(columns.dates, fresh.dates);
    EXPECT_EQ(columns.entryCount, 3);
    EXPECT_FALSE(columns.tooManyEntries);
    ASSERT_TRUE(ParseListing("", kNow, columns));
    EXPECT_EQ(columns.names, std::vector<std::string>{".."});
    EXPECT_EQ(columns.sizes, std::vector<std::string>{""});
    EXPECT_EQ(columns.firstFileIndex, 1);
    EXPECT_EQ(columns.entryCount, 1);
}

TEST(ListingParser, DatesAreShownInLocalTime)
{
    // Central European time: +1 in winter, +2 from the last Sunday of March to the last of October.
    ZoneGuard tz("CET-1CEST,M3.5.0,M10.5.0/3");
    std::string weekday, date;
    // At an offset of +1, 12:34 UTC becomes 13:34. In summer, at +2, 23:30 passes midnight to
    // 01:30 of the next day and weekday. A midnight with a year, at +1, becomes 01:00 of the same
    // day. ListingLineTime with LocalDateTexts and ParseListing's own columns must give the same
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {"-rw-r--r-- 1 u g 5 Jan 10 12:34 winter", "2026-01-10 13:34 Sat"},
        {"-rw-r--r-- 1 u g 5 Jul 1 23:30 summer", "2025-07-2 01:30 Wed"},
        {"-rw-r--r-- 1 u g 5 Dec 31 2024 newyear", "2024-12-31 01:00 Tue"},
    };
    for (const auto& [line, expected] : cases) {
        LocalDateTexts(ListingLineTime(line, kNow, 2026), weekday, date);
        EXPECT_EQ(date + " " + weekday, expected) << line;
        ListingColumns c = ParseListing(std::string(line) + "\n", kNow);
        EXPECT_EQ(std::string(c.dates[1]) + " " + std::string(c.times[1]), expected) << line;
    }
    // No date at all is the local time of 1970-01-01 00:00 UTC.
    LocalDateTexts(0, weekday, date);
    EXPECT_EQ(date + " " + weekday, "1970-01-1 01:00 Thu");
}

TEST(ListingParser, GarbageNumbersDoNotBreakTheParse)
{
    ZoneGuard tz("UTC0");
    // Every character counts as a digit, with no check; huge years and days must stay harmless.
    for (const char* line : {"-rw-r--r-- 1 u g 5 Jan 99999999999 2001 a", "-rw-r--r-- 1 u g 5 Jan 1 99999999999 b",
                             "-rw-r--r-- 1 u g 5 Jan zz z:zz c", "-rw-r--r-- 1 u g 5 Jan -3 1:-5 d",
                             "-rw-r--r-- 1 u g 5 Jan \xff\xff \xff\xff\xff\xff e"}) {
        // Each garbage line still counts as an entry with a three-letter weekday and some date
        // text, whatever its numbers hold.
        ListingColumns c = ParseListing(std::string(line) + "\n", kNow);
        ASSERT_EQ(c.entryCount, 2) << line;
        EXPECT_EQ(c.times[1].size(), 3u) << line;
        EXPECT_FALSE(c.dates[1].empty()) << line;
    }
}

} // namespace
