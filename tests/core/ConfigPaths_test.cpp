/*
 * Checks how the configuration directory is found and made: XDG_CONFIG_HOME when it is absolute,
 * then HOME, then the password database, with missing levels created as 0700. The tests also check
 * private temporary directories made under TMPDIR. EnvGuard lets each case set the variables it
 * needs and puts them back at scope end, and Mode reads permission bits through stat.
 */
#include "store/ConfigPaths.h"

#include "store/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using sitekeep::test::TempDir;

namespace {

// Sets or clears environment variables for one test and restores them afterwards.
class EnvGuard
{
public:
    // The old value, or its absence, is saved before the change. A null value unsets the variable.
    void Set(const char* name, const char* value)
    {
        if (const char* old = std::getenv(name))
            m_saved.emplace_back(name, std::string(old));
        else
            m_saved.emplace_back(name, std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard()
    {
        // Restoring in reverse order matters when one name was set twice: the first saved entry
        // holds the true original, so it must be applied last.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // std::nullopt records that the variable was unset before the test touched it.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The 07777 mask drops the file-type bits and keeps permissions plus setuid, setgid and sticky. A
// failed stat is reported and then yields 0 from the zeroed struct.
mode_t Mode(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

} // namespace

// A trailing slash on either variable is not doubled, and an empty or relative XDG_CONFIG_HOME
// falls back to HOME. Every result ends in '/'.
TEST(ConfigPaths, DefaultDirectoryFollowsXdgThenHome)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/xdg/config", "/home/op", "/xdg/config/sitekeep/"},
        {"/xdg/config/", "/home/op", "/xdg/config/sitekeep/"},
        {nullptr, "/home/op", "/home/op/.config/sitekeep/"},
        {"", "/home/op/", "/home/op/.config/sitekeep/"},
        {"relative/dir", "/home/op", "/home/op/.config/sitekeep/"},
    };
    for (const Case& c : cases) {
        // The guard is created per iteration, so each case starts from the environment as it was
        // before the loop.
        EnvGuard env;
        env.Set("XDG_CONFIG_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(sitekeep::DefaultConfigDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // Without HOME the password database still knows a home directory.
    EnvGuard env;
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("HOME", nullptr);
    std::optional<std::string> fromPasswd = sitekeep::DefaultConfigDirectory();
    ASSERT_TRUE(fromPasswd);
    EXPECT_EQ(fromPasswd->front(), '/');
    EXPECT_TRUE(fromPasswd->ends_with("/.config/sitekeep/"));
}

TEST(ConfigPaths, CreatesMissingLevelsPrivately)
{
    TempDir dir;
    EnvGuard env;
    env.Set("XDG_CONFIG_HOME", (dir.Path() + "cfg").c_str());
    ::umask(0022);
    std::optional<std::string> created = sitekeep::ConfigDirectory();
    ASSERT_EQ(created, dir.Path() + "cfg/sitekeep/");
    EXPECT_EQ(Mode(*created), 0700u);
    EXPECT_EQ(Mode(dir.Path() + "cfg"), 0700u);
    // A second call finds it and leaves an existing directory's mode alone.
    ASSERT_EQ(::chmod(created->c_str(), 0750), 0);
    EXPECT_EQ(sitekeep::ConfigDirectory(), created);
    EXPECT_EQ(Mode(*created), 0750u);
}

TEST(ConfigPaths, OverrideDirectory)
{
    TempDir dir;
    // An override path gets the trailing slash and is created with 0700 as well.
    EXPECT_EQ(sitekeep::ConfigDirectory(dir.Path() + "given"), dir.Path() + "given/");
    EXPECT_EQ(Mode(dir.Path() + "given"), 0700u);
    // A file where the directory should be is refused.
    ASSERT_TRUE(sitekeep::WriteFileAtomically(dir.File("plain"), "x"));
    EXPECT_EQ(sitekeep::ConfigDirectory(dir.File("plain")), std::nullopt);
    // Creating a directory below a regular file fails and gives std::nullopt, not a partial path.
    EXPECT_EQ(sitekeep::PrepareDirectory(dir.File("plain") + "/below"), std::nullopt);
}

TEST(ConfigPaths, PrivateTemporaryDirectory)
{
    TempDir dir;
    EnvGuard env;
    env.Set("TMPDIR", dir.Path().c_str());
    // Two calls must give distinct names, each starting with "sitekeep-" under TMPDIR.
    std::optional<std::string> first = sitekeep::CreatePrivateTempDirectory();
    std::optional<std::string> second = sitekeep::CreatePrivateTempDirectory();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->starts_with(dir.Path() + "sitekeep-"));
    EXPECT_EQ(first->back(), '/');
    EXPECT_EQ(Mode(*first), 0700u);

    ASSERT_TRUE(sitekeep::WriteFileAtomically(*first + "latest.txt", "1.0"));
    // RemoveDirectoryTree must remove the directory even though it still holds a file.
    EXPECT_TRUE(sitekeep::RemoveDirectoryTree(*first));
    EXPECT_FALSE(sitekeep::PathExists(*first));
}
