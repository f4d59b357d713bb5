/*
 * Finds and prepares the per-user configuration directory and a private temporary directory,
 * returning paths that end in "/". ConfigDirectory takes the --config-dir override, or else
 * DefaultConfigDirectory. The default comes from XDG_CONFIG_HOME, else HOME, else the password
 * database. Either result goes to PrepareDirectory, which creates each missing level with mode
 * 0700 and then checks that the result is a directory.
 */
#include "store/ConfigPaths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sitekeep {

namespace {

std::string WithSlash(std::string path)
{
    // An empty path becomes "/"; PrepareDirectory rejects empty input before calling this.
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::optional<std::string> HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home);
    // No usable HOME (a service or a cleaned environment): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return std::string(result->pw_dir);
    return std::nullopt;
}

bool IsDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::optional<std::string> DefaultConfigDirectory()
{
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return WithSlash(xdg) + "sitekeep/";
    std::optional<std::string> home = HomeDirectory();
    if (!home)
        return std::nullopt;
    return WithSlash(*home) + ".config/sitekeep/";
}

std::optional<std::string> PrepareDirectory(const std::string& directory)
{
    if (directory.empty())
        return std::nullopt;
    std::string path = WithSlash(directory);
    // Create each missing level in turn, so that parents get 0700 as well (as ~/.config should).
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string level = path.substr(0, slash);
        // EEXIST is accepted because a level may already exist, even as a file; the IsDirectory
        // check below catches the file case. The 0700 is further reduced by the umask.
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
    }
    if (!IsDirectory(path))
        return std::nullopt;
    return path;
}

std::optional<std::string> ConfigDirectory(const std::string& overrideDirectory)
{
    if (!overrideDirectory.empty())
        return PrepareDirectory(overrideDirectory);
    std::optional<std::string> directory = DefaultConfigDirectory();
    if (!directory)
        return std::nullopt;
    return PrepareDirectory(*directory);
}

std::optional<std::string> CreatePrivateTempDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is unset, relative or not a directory falls back to /tmp/.
    std::string base = (tmp && tmp[0] == '/' && IsDirectory(tmp)) ? WithSlash(tmp) : std::string("/tmp/");
    std::string tmpl = base + "sitekeep-XXXXXX";
    // mkdtemp creates the directory with mode 0700.
    if (!::mkdtemp(tmpl.data()))
        return std::nullopt;
    return tmpl + "/";
}

bool RemoveDirectoryTree(const std::string& directory)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing; a directory that does not exist
    // is no error.
    std::filesystem::remove_all(directory, error);
    return !error;
}

std::string ExtCachePath(const std::string& configDirectory, int siteId)
{
    // No slash is added, since configDirectory ends with one: site 7 gives
    // "<configDirectory>ExtCache/7".
    return configDirectory + "ExtCache/" + std::to_string(siteId);
}

} // namespace sitekeep
