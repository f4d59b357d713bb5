#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sitekeep {

// The stored sites the online monitor watches: the file "monitor-sites" in the configuration
// directory, a comment line and then one site id a line. Ids, because a site keeps its id when it is
// renamed and an id is never given to another site. Written whole (temporary file, rename, mode 0600)
// under the file's lock, as the site files are.
class WatchedSites
{
public:
    static constexpr const char* kFileName = "monitor-sites";

    // configDirectory ends with "/".
    explicit WatchedSites(std::string configDirectory);

    // The ids in the file, in order, each once; an empty list when there is no file. Nothing when the
    // file exists but cannot be read.
    std::optional<std::vector<int32_t>> Read() const;
    // Replaces the list. False when the lock could not be had or the file not written; the old file
    // then stays.
    bool Write(const std::vector<int32_t>& ids) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The file's text, and its reading (lines that hold no id are passed over).
std::string FormatWatchedSites(const std::vector<int32_t>& ids);
std::vector<int32_t> ParseWatchedSites(const std::string& text);

} // namespace sitekeep
