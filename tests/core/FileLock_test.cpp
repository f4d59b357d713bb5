/*
 * Checks that a FileLock on a path admits one holder at a time. While it is held, a second object
 * in the same process and one in a forked child both fail after their bounded wait. Once the
 * holder leaves scope the path locks again at once, and a path in a missing directory never locks.
 */
#include "store/FileLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using sitekeep::FileLock;
using sitekeep::test::TempDir;
using namespace std::chrono_literals;

TEST(FileLock, OneHolderAtATimeInAProcessAndAcrossProcesses)
{
    TempDir dir;
    const std::string guarded = dir.File("sites");
    {
        const FileLock held(guarded);
        ASSERT_TRUE(held.Locked());
        // A second object in the same process waits like another process would, and only as long
        // as it was told to.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(FileLock(guarded, 50ms).Locked());
        EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(FileLock(guarded, 50ms).Locked() ? 1 : 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process got the held lock";
    }
    EXPECT_TRUE(FileLock(guarded, 0ms).Locked()) << "the lock ends with its holder";
    EXPECT_FALSE(FileLock(dir.File("missing/sites"), 0ms).Locked()) << "no lock file, no lock";
}
