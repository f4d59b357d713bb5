// The files that the desktop program, the CLI and the monitor rewrite whole: a rewrite that fails
// leaves the old file as it was, and two processes that change one file at once keep both changes.
#include "commands/CommandListFile.h"
#include "daemons/glftpd/ExtUserCache.h"
#include "store/AppSettings.h"
#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"
#include "store/SiteStore.h"
#include "store/UserStore.h"
#include "support/TempDir.h"
#include "tls/TrustStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using sitekeep::ReadWholeFile;
using sitekeep::test::TempDir;

namespace {

std::string Read(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Runs step in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& step)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(step());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

SiteEntry Site(const std::string& name)
{
    SiteEntry site;
    site.name = name;
    site.ip = "127.0.0.1";
    site.port = "21";
    site.user = "u";
    site.ftpd = "glFTPD";
    return site;
}

sitekeep::UserTable OneUser(const std::string& name)
{
    sitekeep::UserTable table;
    table.Append({name, "grp", "1", "2", "3.0"});
    return table;
}

} // namespace

TEST(SharedFiles, AFailedRewriteLeavesTheOldFileByteForByte)
{
    // The new text of every writer is larger than the file-size limit of the child that writes it, so
    // the write fails part way (SIGXFSZ ignored: EFBIG). Each old file was written before the limit.
    constexpr rlim_t kLimit = 4096;
    const std::string big(4 * kLimit, 'x');
    struct Case
    {
        const char* file;
        std::function<bool(const std::string& dir, const std::string& text)> write;
    } cases[] = {
        {"sites", [](const std::string& dir, const std::string& text) { return SiteStore(dir).AddSite(Site(text)); }},
        {"qsites",
         [](const std::string& dir, const std::string& text) { return SiteStore(dir).AddQuickSite(Site(text)); }},
        {"settings",
         [](const std::string& dir, const std::string& text) {
             AppSettings settings;
             settings.programDirectory = dir;
             settings.LoadSettings();
             settings.versionurl = text;
             return settings.SaveSettings();
         }},
        {"registry",
         [](const std::string& dir, const std::string& text) { return UserStore(dir).WriteValue("MainWindow", text); }},
        {"ExtCache/0",
         [](const std::string& dir, const std::string& text) {
             return sitekeep::ExtUserCache::Write(sitekeep::ExtCachePath(dir, 0), OneUser(text));
         }},
        {"trusted-certs",
         [](const std::string& dir, const std::string& text) {
             return sitekeep::tls::TrustStore(dir).Store("127.0.0.1:21", text);
         }},
        {"commands",
         [](const std::string& dir, const std::string& text) {
             return sitekeep::commandlist::Save(dir + "commands", {"WHO", text});
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(c.write(dir.Path(), "old")) << c.file;
        const std::string before = Read(dir.File(c.file));
        ASSERT_LT(before.size(), kLimit) << c.file;
        const int status = InChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            return c.write(dir.Path(), big) ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << c.file << ": the failed write was reported as done";
        EXPECT_EQ(Read(dir.File(c.file)), before) << c.file;
        // No temporary file stays beside it (the lock file and the id mark belong there).
        const std::filesystem::path path(dir.File(c.file));
        const std::string base = path.filename().string() + ".";
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind(base, 0) != 0 || name == base + "lock" || name == base + "nextid")
                << c.file << ": left behind " << name;
        }
    }
}

TEST(SharedFiles, TwoProcessesTrustingAtOnceKeepBothCertificates)
{
    TempDir dir;
    constexpr int kEach = 20;
    auto trust = [&](const std::string& host) {
        const sitekeep::tls::TrustStore store(dir.Path());
        bool ok = true;
        for (int i = 0; i < kEach; ++i)
            ok = store.Store(sitekeep::tls::Endpoint(host, 2100 + i), "der of " + host) && ok;
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(trust("10.0.0.2") ? 0 : 1);
    EXPECT_TRUE(trust("10.0.0.1"));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const sitekeep::tls::TrustStore store(dir.Path());
    for (const std::string host : {"10.0.0.1", "10.0.0.2"})
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(store.Find(sitekeep::tls::Endpoint(host, 2100 + i)).value_or(""), "der of " + host)
                << host << " " << i;
}
