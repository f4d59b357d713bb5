/*
 * Keeps the list of watched site ids in one file and turns it into text and back. Read gives an
 * empty list when no file exists, and nothing when a file exists but cannot be read. Write
 * replaces the whole file atomically while holding the file's lock. Parsing keeps the ids in file
 * order and drops repeats.
 */
#include "store/WatchedSites.h"

#include "store/AtomicFile.h"
#include "store/FileLock.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace sitekeep {

WatchedSites::WatchedSites(std::string configDirectory) : m_path(std::move(configDirectory) + kFileName) {}

std::optional<std::vector<int32_t>> WatchedSites::Read() const
{
    std::string text;
    if (!ReadWholeFile(m_path, text))
        return PathExists(m_path) ? std::nullopt : std::optional(std::vector<int32_t>{});
    return ParseWatchedSites(text);
}

bool WatchedSites::Write(const std::vector<int32_t>& ids) const
{
    const FileLock lock(m_path);
    return lock.Locked() && WriteFileAtomically(m_path, FormatWatchedSites(ids), 0600);
}

std::string FormatWatchedSites(const std::vector<int32_t>& ids)
{
    std::string text = "# sites watched by sitekeep-monitor, one id a line\n";
    for (const int32_t id : ids)
        text += std::to_string(id) + "\n";
    return text;
}

std::vector<int32_t> ParseWatchedSites(const std::string& text)
{
    std::vector<int32_t> ids;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int32_t id = -1;
        const char* end = line.data() + line.size();
        const auto [at, error] = std::from_chars(line.data(), end, id);
        // The comment line, blank lines, "12 x", "-3" and numbers beyond the int32 range are all
        // skipped.
        if (error != std::errc() || at != end || line.empty() || id < 0)
            continue;
        // The first occurrence is kept and order is preserved: "5\n5\n7" gives {5, 7}.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

} // namespace sitekeep
