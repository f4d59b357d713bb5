/*
 * Checks the remote-path helpers. PathFromPwdReply takes the directory out of a 257 reply to PWD,
 * keeping a doubled quote as one quote. DirectoryText, LastComponent and ParentDirectory work on
 * directory texts that end in a slash. Each case is a worked input with its expected output.
 */
#include "commands/RemotePath.h"

#include <gtest/gtest.h>

namespace {

TEST(RemotePath, PwdReplies)
{
    struct Case
    {
        const char* reply;
        const char* path;
    };
    // Each reply ends in a newline that the path never keeps, and spaces inside the name stay in
    // the path.
    const Case cases[] = {
        {"257 \"/APPS\" is current directory.\n", "/APPS"},
        {"257 \"/\" is the current directory.\n", "/"},
        {"257 \"/REQUESTS/REQ-My Request\" is current directory.\n", "/REQUESTS/REQ-My Request"},
        // A quote inside the name is doubled; removing every quote would lose it.
        {"257 \"/a \"\"b\"\"\" is current directory.\n", "/a \"b\""},
        // Other forms come out of the removals as they are.
        {"257 /home/demo is current directory.\n", "/home/demo"},
        {"257 \"/unclosed is current directory.\n", "/unclosed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sitekeep::PathFromPwdReply(c.reply), c.path) << c.reply;
}

TEST(RemotePath, DirectoryTexts)
{
    // An empty text becomes the root, and a slash is added only when the text does not already end
    // in one.
    EXPECT_EQ(sitekeep::DirectoryText(""), "/");
    EXPECT_EQ(sitekeep::DirectoryText("/"), "/");
    EXPECT_EQ(sitekeep::DirectoryText("/APPS"), "/APPS/");
    EXPECT_EQ(sitekeep::DirectoryText("/APPS/"), "/APPS/");

    EXPECT_EQ(sitekeep::LastComponent("/APPS/Cool.Tool-TEAM/"), "Cool.Tool-TEAM");
    EXPECT_EQ(sitekeep::LastComponent("/APPS/"), "APPS");
    EXPECT_EQ(sitekeep::LastComponent("/"), "");

    // The parent of the root is the root, and a text with no leading slash still has the root as
    // its parent.
    EXPECT_EQ(sitekeep::ParentDirectory("/APPS/Cool.Tool-TEAM/"), "/APPS/");
    EXPECT_EQ(sitekeep::ParentDirectory("/APPS/"), "/");
    EXPECT_EQ(sitekeep::ParentDirectory("/"), "/");
    EXPECT_EQ(sitekeep::ParentDirectory("APPS/"), "/");
}

} // namespace
