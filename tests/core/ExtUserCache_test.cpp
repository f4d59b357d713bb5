// The extended user list's cache file.
#include "daemons/glftpd/ExtUserCache.h"
#include "store/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace sitekeep;
using sitekeep::test::TempDir;

namespace {

UserRow User(const std::string& name, const std::string& comment)
{
    UserRow row;
    row.name = name;
    row.group = "users";
    row.uploaded = "10";
    row.downloaded = "20";
    row.credits = "1.5";
    row.privateGroup = "*VIP";
    row.created = "2003-31-01";
    row.lastSeen = "2026-05-23 15:00:21";
    row.comment = comment;
    row.totalLogins = "7";
    row.ratio = "3";
    row.detailsLoaded = true;
    return row;
}

mode_t Mode(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

} // namespace

TEST(ExtUserCache, WritesElevenLinesPerUserAndReadsThemBack)
{
    TempDir dir;
    const std::string path = dir.Path() + "ExtCache/3";
    const std::vector<UserRow> rows = {User("a", "first"), User("b", "two\r\nlines"), User("c", "")};
    ASSERT_TRUE(ExtUserCache::Write(path, rows));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33);
    EXPECT_EQ(text.substr(0, text.find("users")), "a\n1.5\n");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(dir.Path() + "ExtCache"), 0700u);

    const auto back = ExtUserCache::Read(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[1].comment, "two  lines") << "a line break never splits a record";
    UserRow expected = rows[0];
    expected.detailsLoaded = false; // the mark is not stored
    EXPECT_EQ((*back)[0], expected);
}

TEST(ExtUserCache, ACutShortRecordIsDropped)
{
    const std::string whole = ExtUserCache::Format({User("a", "x"), User("b", "y")});
    const auto cut = ExtUserCache::Parse(whole.substr(0, whole.size() - 3));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].name, "a");
    EXPECT_TRUE(ExtUserCache::Parse("").empty());
    EXPECT_EQ(ExtUserCache::Parse(whole.substr(0, whole.size() - 1)).size(), 1u) << "a last line without LF";
    TempDir dir;
    EXPECT_FALSE(ExtUserCache::Read(dir.Path() + "ExtCache/-1"));
}
