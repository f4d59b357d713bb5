#pragma once

#include <optional>
#include <string>

// Where the program keeps its files: the per-user configuration directory (settings, sites, qsites,
// registry, ExtCache, command files) and a private temporary directory for the run. Both paths end
// with "/", because the files are named by appending to them.
namespace sitekeep {

// $XDG_CONFIG_HOME/sitekeep/, or ~/.config/sitekeep/ when XDG_CONFIG_HOME is unset, empty or not an
// absolute path. Does not touch the disk. Nothing when no home directory is known.
std::optional<std::string> DefaultConfigDirectory();

// Creates directory (and missing parents) with mode 0700 and returns it with a trailing "/". An
// existing directory keeps its mode. Nothing when it cannot be created or is not a directory.
std::optional<std::string> PrepareDirectory(const std::string& directory);

// The configuration directory to use: overrideDirectory (the command line's --config-dir) when it is
// not empty, else the default; created when missing.
std::optional<std::string> ConfigDirectory(const std::string& overrideDirectory = {});

// The extended user list's cache file of a stored site: "ExtCache/" and the site's id in the
// configuration directory (which ends with "/").
std::string ExtCachePath(const std::string& configDirectory, int siteId);

// A fresh directory "sitekeep-XXXXXX" with mode 0700 under $TMPDIR (or /tmp), with a trailing "/".
std::optional<std::string> CreatePrivateTempDirectory();

// Removes a directory and everything in it; used for the temporary directory when the run ends.
bool RemoveDirectoryTree(const std::string& directory);

} // namespace sitekeep
