/*
 * Checks UserStore, a name=value file kept in a directory. It covers reading with and without a
 * fallback, writing values of any bytes so that each stays on one line, overwriting and removing,
 * the file's 0600 mode, and refusing to write over a path it cannot read. It also covers
 * UserStore::Parse on hand-edited and damaged text. A missing file reads as having no values, and
 * reading alone does not create it.
 */
#include "store/UserStore.h"

#include "store/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using sitekeep::ReadWholeFile;
using sitekeep::WriteFileAtomically;
using sitekeep::test::TempDir;

namespace {

// Every byte value from 0 to 255 once, so the round trip covers NUL, control bytes and bytes above
// 0x7F.
std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

} // namespace

TEST(UserStore, MissingFileHasNoValuesAndFallbackApplies)
{
    TempDir dir;
    UserStore store(dir.Path());
    EXPECT_EQ(store.ReadValue("StartPwd"), std::nullopt);
    EXPECT_EQ(store.ReadValue("StartPwd", "No Password Defined"), "No Password Defined");
    EXPECT_FALSE(sitekeep::PathExists(store.Path()));
}

TEST(UserStore, ValuesWithAnyBytesSurviveTheFile)
{
    TempDir dir;
    const std::pair<std::string, std::string> values[] = {
        {"StartPwd", ""},
        {"WindowPosition", "AdnQywADAAAAAAGQAAAA+gAABX8AAAPfAAABkAAAARcAAAV/AAAD3w=="},
        {"bytes", AllBytes()},
        {"lines", "a\r\nb\nc\rd\\x41\\"},
        {"name=with\nodd\\bytes\xA4", "v=w"},
        {"", "empty name"},
    };
    {
        // This store ends with the block, and a new store on the same directory reads the values
        // back, so they must come from the file.
        UserStore store(dir.Path());
        for (const auto& [name, value] : values)
            ASSERT_TRUE(store.WriteValue(name, value)) << name;
    }
    UserStore reopened(dir.Path());
    for (const auto& [name, value] : values)
        EXPECT_EQ(reopened.ReadValue(name), value) << name;

    // One line per value: no raw line break or control byte reaches the file.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(reopened.Path(), bytes));
    // Exactly one newline per value shows that line breaks inside names and values were escaped.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(std::size(values)));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST(UserStore, OverwriteAndRemoveKeepTheOtherValues)
{
    TempDir dir;
    UserStore store(dir.Path());
    ASSERT_TRUE(store.WriteValue("A", "1"));
    ASSERT_TRUE(store.WriteValue("B", "2"));
    ASSERT_TRUE(store.WriteValue("A", "3"));
    ASSERT_TRUE(store.RemoveValue("B"));
    // Removing a name that is absent still reports success.
    ASSERT_TRUE(store.RemoveValue("never there"));
    EXPECT_EQ(store.ReadValue("A"), "3");
    EXPECT_EQ(store.ReadValue("B"), std::nullopt);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(store.Path(), bytes));
    // The file holds only the remaining value, as name=value with a trailing newline.
    EXPECT_EQ(bytes, "A=3\n");
}

TEST(UserStore, FileIsPrivate)
{
    TempDir dir;
    UserStore store(dir.Path());
    ::umask(0022);
    ASSERT_TRUE(store.WriteValue("StartPwd", "1X2X"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(store.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UserStore, UnreadableFileIsNotOverwritten)
{
    // Something that exists but cannot be read as a file (root reads any file, so a directory stands in
    // for a file without read permission): writing would replace values that could not be seen.
    TempDir dir;
    UserStore store(dir.Path());
    ASSERT_EQ(::mkdir(store.Path().c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((store.Path() + "/inside").c_str(), 0700), 0);
    // Both the write and the remove fail, and the directory's contents stay instead of the path
    // being replaced.
    EXPECT_FALSE(store.WriteValue("StartPwd", "1X"));
    EXPECT_FALSE(store.RemoveValue("StartPwd"));
    EXPECT_TRUE(sitekeep::PathExists(store.Path() + "/inside"));
}

TEST(UserStore, ReadsHandEditedAndDamagedLines)
{
    struct Case
    {
        std::string text;
        std::map<std::string, std::string> values;
    } cases[] = {
        {"A=1\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"no equals sign\nA=x=y\n\n=\n", {{"A", "x=y"}, {"", ""}}},
        {"A=1\nA=2", {{"A", "2"}}},
        // Escapes that are not "\x" and two hex digits stay as written.
        {"A=\\x4\nB=\\q\\x\nC=\\x4a\\x4A", {{"A", "\\x4"}, {"B", "\\q\\x"}, {"C", "JJ"}}},
    };
    // Parse keeps the last of repeated names and splits at the first '='. It skips blank lines and
    // lines without '=', accepts CRLF line ends, and decodes "\x" followed by two hex digits of
    // either case.
    for (const Case& c : cases)
        EXPECT_EQ(UserStore::Parse(c.text), c.values) << c.text;
}
