/*
 * Tests RecordedCommands and the commandlist file functions. RecordedCommands is an editable
 * command list that reports each change through a callback, masks passwords when shown and
 * supports delete, move, replace and clear; the file functions save, load and parse command files.
 * Every test builds its own list or temporary directory, so nothing is shared.
 */
#include "commands/CommandListFile.h"
#include "commands/RecordedCommands.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Commands = std::vector<std::string>;

TEST(RecordedCommands, EditingKeepsOrderAndTellsTheView)
{
    RecordedCommands list;
    int changes = 0;
    // The callback counts changes. The refused empty Add does not call it, so RecordCommand and
    // the two successful Adds give 3.
    list.SetChangedCallback([&] { ++changes; });
    EXPECT_FALSE(list.Add(""));
    list.RecordCommand("SITE WHO");
    EXPECT_TRUE(list.Add("CHPASS bob s3cret word"));
    list.Add("site USERS");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list.Commands(), (Commands{"SITE WHO", "CHPASS bob s3cret word", "site USERS"}));
    // Shown masked, kept in full for playing.
    EXPECT_EQ(list.Shown(1), "CHPASS bob ********");

    // Out-of-range deletes return false and do not call back. The final 5 is 3 + Delete(0) +
    // Clear.
    EXPECT_FALSE(list.Delete(3));
    EXPECT_FALSE(list.Delete(-1));
    EXPECT_TRUE(list.Delete(0));
    EXPECT_EQ(list.Commands(), (Commands{"CHPASS bob s3cret word", "site USERS"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(changes, 5);
}

TEST(RecordedCommands, MovesStopAtBothEnds)
{
    struct Case
    {
        bool up;
        int index;
        int newIndex;
        Commands after;
    };
    // A move returns the new index, or -1 when the item is already at that end or the index is out
    // of range; a -1 leaves the order unchanged.
    const Case cases[] = {
        {true, 1, 0, {"b", "a", "c"}},   {true, 2, 1, {"a", "c", "b"}},   {true, 0, -1, {"a", "b", "c"}},
        {true, -1, -1, {"a", "b", "c"}}, {true, 3, -1, {"a", "b", "c"}},  {false, 0, 1, {"b", "a", "c"}},
        {false, 1, 2, {"a", "c", "b"}},  {false, 2, -1, {"a", "b", "c"}}, {false, -1, -1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        RecordedCommands list;
        list.Replace({"a", "b", "c"});
        EXPECT_EQ(c.up ? list.MoveUp(c.index) : list.MoveDown(c.index), c.newIndex) << c.up << " " << c.index;
        EXPECT_EQ(list.Commands(), c.after) << c.up << " " << c.index;
    }
}

TEST(CommandListFile, SaveAndLoadRoundTrip)
{
    sitekeep::test::TempDir dir;
    const std::string path = dir.File("routine.txt");
    const Commands commands{"SITE WHO", "CHPASS bob pässwörd", "SITE MSG bob = done | ok"};
    ASSERT_TRUE(sitekeep::commandlist::Save(path, commands));
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The file mode is checked as 0600 because a saved command may hold a password.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a command may carry a password";
    sitekeep::commandlist::ReadResult read = sitekeep::commandlist::Load(path);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.commands, commands);

    EXPECT_FALSE(sitekeep::commandlist::Load(dir.File("missing")).ok);
    // A tab makes the whole save fail. FirstUnwritable reports the zero-based index of the first
    // command that cannot be written.
    EXPECT_FALSE(sitekeep::commandlist::Save(path, {"WHO", "bad\tcommand"}));
    EXPECT_EQ(sitekeep::commandlist::FirstUnwritable({"WHO", "bad\tcommand"}), 1);
}

TEST(CommandListFile, ParseRefusesControlCharactersAndSaysWhere)
{
    struct Case
    {
        const char* text;
        bool ok;
        int badLine;
        Commands commands;
    };
    // A BOM is stripped, blank lines are skipped, and CR LF or a missing final LF are accepted. A
    // lone CR inside a line, ESC, tab and DEL are refused. badLine counts from 1, and a refused
    // text yields no commands at all.
    const Case cases[] = {
        {"WHO\nUSERS\n", true, 0, {"WHO", "USERS"}},
        {"WHO\r\nUSERS", true, 0, {"WHO", "USERS"}}, // CR LF and no final LF
        {"\xEF\xBB\xBFWHO\n\n\nUSERS\n", true, 0, {"WHO", "USERS"}},
        {"", true, 0, {}},
        {"WHO\nSITE DELUSER bob\rSITE ADDUSER eve pw\n", false, 2, {}},
        {"WHO\nUSERS\nKICK\x1b[2Jbob\n", false, 3, {}},
        {"A\tB\n", false, 1, {}},
        {"WHO\n\x7f\n", false, 2, {}},
    };
    for (const Case& c : cases) {
        sitekeep::commandlist::ReadResult read = sitekeep::commandlist::Parse(c.text);
        EXPECT_EQ(read.ok, c.ok) << c.text;
        EXPECT_EQ(read.badLine, c.badLine) << c.text;
        EXPECT_EQ(read.commands, c.commands) << c.text;
        if (!c.ok) {
            // The error text must name the bad line as "Line N ".
            EXPECT_NE(read.error.find("Line " + std::to_string(c.badLine) + " "), std::string::npos) << read.error;
        }
    }
}

} // namespace
