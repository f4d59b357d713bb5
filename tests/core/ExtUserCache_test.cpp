// The extended user list's cache file.
#include "daemons/glftpd/ExtUserCache.h"
#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"
#include "store/SiteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace sitekeep;
using sitekeep::test::TempDir;

namespace {

// The rows differ only in name and comment, and every other detail is fixed. Loaded is set so the
// round trip can show that it is not stored.
UserTable Users(const std::vector<std::pair<std::string, std::string>>& nameAndComment)
{
    UserTable table;
    for (const auto& [name, comment] : nameAndComment) {
        UserDetails d;
        d.loaded = true;
        d.privateGroup = "*VIP";
        d.created = "2003-01-31";
        d.lastSeen = "2026-05-23 15:00:21";
        d.comment = comment;
        d.totalLogins = "7";
        d.ratio = "3";
        table.Append({name, "users", "10", "20", "1.5"}, d);
    }
    return table;
}

mode_t Mode(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps only the nine permission bits and masks off the file type.
    return st.st_mode & 0777;
}

} // namespace

TEST(ExtUserCache, WritesElevenLinesPerUserAndReadsThemBack)
{
    TempDir dir;
    const std::string path = dir.Path() + "ExtCache/3";
    const UserTable table = Users({{"a", "first"}, {"b", "two\r\nlines"}, {"c", ""}});
    ASSERT_TRUE(ExtUserCache::Write(path, table));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    // Three users at eleven lines each make 33 LFs.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33);
    // A record starts with the name, then the row's last field, 1.5, before the group.
    EXPECT_EQ(text.substr(0, text.find("users")), "a\n1.5\n");
    // The file is created with mode 0600, and its missing ExtCache directory with mode 0700.
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(dir.Path() + "ExtCache"), 0700u);

    const auto back = ExtUserCache::Read(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 3);
    // CR and LF inside a field each become a space, so every record stays eleven lines long.
    EXPECT_EQ(back->Details(1).comment, "two  lines") << "a line break never splits a record";
    EXPECT_EQ(back->Row(0), table.Row(0));
    UserDetails expected = table.Details(0);
    // Write ignores the loaded flag and Read leaves it false, so only it must differ for the
    // details to compare equal.
    expected.loaded = false; // the mark is not stored
    EXPECT_EQ(back->Details(0), expected);
}

TEST(ExtUserCache, ACutShortRecordIsDropped)
{
    const std::string whole = ExtUserCache::Format(Users({{"a", "x"}, {"b", "y"}}));
    // Cutting the last three bytes breaks b's record, so only a survives.
    const UserTable cut = ExtUserCache::Parse(whole.substr(0, whole.size() - 3));
    ASSERT_EQ(cut.Count(), 1);
    EXPECT_EQ(cut.Row(0).name, "a");
    EXPECT_EQ(ExtUserCache::Parse("").Count(), 0);
    // Losing only the final LF also drops b: a record counts only when its last line is ended.
    EXPECT_EQ(ExtUserCache::Parse(whole.substr(0, whole.size() - 1)).Count(), 1) << "a last line without LF";
    TempDir dir;
    // A cache file that does not exist reads as an empty result.
    EXPECT_FALSE(ExtUserCache::Read(dir.Path() + "ExtCache/-1"));
}

TEST(ExtUserCache, DeletingASiteDeletesItsCache)
{
    TempDir dir;
    SiteStore store(dir.Path());
    SiteEntry site;
    site.name = "a";
    ASSERT_TRUE(store.AddSite(site));
    // Two sites with the same name are both accepted, each with its own cache.
    ASSERT_TRUE(store.AddSite(site));
    ASSERT_TRUE(ExtUserCache::Write(ExtCachePath(dir.Path(), 0), Users({{"old", "x"}})));
    ASSERT_TRUE(ExtUserCache::Write(ExtCachePath(dir.Path(), 1), Users({{"kept", "y"}})));
    // Deleting the first site removes cache file 0 and leaves the other site's file 1 in place.
    ASSERT_TRUE(store.DeleteSite(0));
    EXPECT_FALSE(PathExists(ExtCachePath(dir.Path(), 0)));
    EXPECT_TRUE(PathExists(ExtCachePath(dir.Path(), 1)));
    ASSERT_TRUE(store.AddSite(site));
    // Whatever id the new site gets, no cache file is found for it.
    EXPECT_FALSE(ExtUserCache::Read(ExtCachePath(dir.Path(), store.GetSiteByIndex(1).id)))
        << "a new site starts without users";
}
