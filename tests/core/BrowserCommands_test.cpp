/*
 * Checks the text of the commands the remote browser sends, the name and listing tests behind its
 * menu, and the menu rules themselves. Each command builder joins its verb and arguments with
 * single blanks and adds no quoting, so "a b.rar" goes out unchanged. BrowserMenuFor takes a
 * selection: the count of selected rows, the name and permission string at the mark, and a fourth
 * value. It returns a BrowserMenuState whose fields follow the order in the comment above the
 * table, and each case compares that whole state at once.
 */
#include "commands/BrowserCommands.h"

#include <gtest/gtest.h>

namespace {

using sitekeep::BrowserMenuFor;
using sitekeep::BrowserMenuState;
using sitekeep::BrowserSelection;

TEST(BrowserCommands, CommandTexts)
{
    EXPECT_EQ(sitekeep::NukeCommand("Bad.Rel-GRP", "3", "dupe of x"), "NUKE Bad.Rel-GRP 3 dupe of x");
    EXPECT_EQ(sitekeep::UnnukeCommand("my dir", "oops"), "UNNUKE my dir oops");
    // WipeCommand adds "-r" even for a plain file name, so the flag does not depend on the entry
    // kind.
    EXPECT_EQ(sitekeep::WipeCommand("file.txt"), "WIPE -r file.txt");
    EXPECT_EQ(sitekeep::DeleteCommand("a b.rar"), "DELETE a b.rar");
    EXPECT_EQ(sitekeep::UndupeCommand("*.r0?"), "UNDUPE *.r0?");
}

TEST(BrowserCommands, ViewableNamesAndDirectories)
{
    for (const char* name : {"rel.nfo", "notes.txt", "rel.sfv", ".message", "welcome.message"})
        EXPECT_TRUE(sitekeep::IsViewableName(name)) << name;
    // Upper case is not viewable: the suffixes compare exactly. ".message" counts only as the last
    // extension: the others would reach a program that goes by the type.
    for (const char* name : {"NOTES.TXT", "rel.Nfo", "rel.rar", "nfo", "txt.zip", "x.message.desktop", "x.message.html",
                             "x.message.bak", ".messages", "message"})
        EXPECT_FALSE(sitekeep::IsViewableName(name)) << name;
    // ".." is a directory even with an empty permission string. For the other rows the cases show
    // that the mode decides: 'd' is a directory, while a link ('l') is not, even when it points at
    // one.
    EXPECT_TRUE(sitekeep::IsDirectoryEntry("..", ""));
    EXPECT_TRUE(sitekeep::IsDirectoryEntry("APPS", "drwxr-xr-x"));
    EXPECT_FALSE(sitekeep::IsDirectoryEntry("latest -> APPS", "lrwxrwxrwx"));
    EXPECT_FALSE(sitekeep::IsDirectoryEntry("d", "-rw-r--r--"));
}

TEST(BrowserCommands, MenuRules)
{
    struct Case
    {
        const char* what;
        BrowserSelection selection;
        BrowserMenuState want;
    };
    // nuke, unnuke, wipe, delete, undupe, internal, external, download, refresh
    const Case cases[] = {
        {"directory", {1, "APPS", "drwxr-xr-x", 0}, {true, true, true, true, true, false, false, false, true}},
        {"txt file", {1, "rules.txt", "-rw-r--r--", 1}, {false, false, true, true, true, true, true, true, true}},
        {"TXT file", {1, "RULES.TXT", "-rw-r--r--", 1}, {false, false, true, true, true, false, false, true, true}},
        {"rar file", {1, "a.rar", "-rw-r--r--", 1}, {false, false, true, true, true, false, false, true, true}},
        {"parent", {1, "..", "", 0}, {false, false, false, false, true, false, false, false, true}},
        {"several, directory at mark",
         {3, "APPS", "drwxr-xr-x", 1},
         {true, true, true, true, true, false, false, true, true}},
        {"several, nfo at mark",
         {2, "x.nfo", "-rw-r--r--", 2},
         {false, false, true, true, true, false, false, true, true}},
        {"none", {0, "", "", 0}, {false, false, false, false, true, false, false, false, false}},
        // The mark can rest on a row that is not selected.
        {"none, mark on a file",
         {0, "x.nfo", "-rw-r--r--", 0},
         {false, false, false, false, true, false, false, false, false}},
    };
    // Reading the table row by row: one directory allows nuke and unnuke but no viewing or
    // download, while several rows with a directory at the mark do allow download. "TXT file"
    // differs from "txt file" only in the two viewers, which matches IsViewableName comparing
    // suffixes exactly. With no rows selected, undupe is the only item left on, and even refresh
    // is off.
    for (const Case& c : cases)
        EXPECT_EQ(BrowserMenuFor(c.selection), c.want) << c.what;
}

} // namespace
