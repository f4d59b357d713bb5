/*
 * Stores the extended user list in a cache file and reads it back. Format walks the table in row
 * order and writes eleven values per user. Parse reads them back in groups of eleven into a row
 * and its details. Write and Read wrap these around the file store. Format and Parse must keep the
 * same field order.
 */
#include "daemons/glftpd/ExtUserCache.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"

#include <array>

namespace sitekeep {

namespace {

constexpr size_t kLinesPerUser = 11;

void AppendLine(std::string& text, const std::string& value)
{
    for (char c : value)
        text += c == '\n' || c == '\r' ? ' ' : c;
    text += '\n';
}

} // namespace

std::string ExtUserCache::Format(const UserTable& table)
{
    std::string text;
    for (int i = 0; i < table.Count(); ++i) {
        const UserRow& r = table.Row(i);
        const UserDetails& d = table.Details(i);
        // This list sets the order in the file, and Parse's indices v[0] to v[10] follow it.
        for (const std::string* value : {&r.name, &r.credits, &r.group, &d.privateGroup, &r.uploaded, &r.downloaded,
                                         &d.created, &d.lastSeen, &d.comment, &d.totalLogins, &d.ratio})
            AppendLine(text, *value);
    }
    return text;
}

UserTable ExtUserCache::Parse(const std::string& text)
{
    UserTable table;
    std::array<std::string, kLinesPerUser> v;
    size_t filled = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // a line without its LF is cut short
        v[filled++] = text.substr(start, end - start);
        start = end + 1;
        // A user is built only when eleven lines are gathered, so leftover lines are unused: 23
        // lines give two users.
        if (filled < kLinesPerUser)
            continue;
        // The counter restarts, so the array is reused; each moved-from string is overwritten by
        // the next line.
        filled = 0;
        // v[1] is the credits line; the row takes name, group, uploaded, downloaded and credits in
        // this order.
        UserRow row{std::move(v[0]), std::move(v[2]), std::move(v[4]), std::move(v[5]), std::move(v[1])};
        UserDetails details;
        details.privateGroup = std::move(v[3]);
        details.created = std::move(v[6]);
        details.lastSeen = std::move(v[7]);
        details.comment = std::move(v[8]);
        details.totalLogins = std::move(v[9]);
        details.ratio = std::move(v[10]);
        table.Append(std::move(row), std::move(details));
    }
    return table;
}

bool ExtUserCache::Write(const std::string& path, const UserTable& table)
{
    const size_t slash = path.rfind('/');
    // slash > 0 skips the root of "/file", and a path without a slash is written without preparing
    // any directory.
    if (slash != std::string::npos && slash > 0 && !PrepareDirectory(path.substr(0, slash)))
        return false;
    return WriteFileAtomically(path, Format(table), 0600);
}

std::optional<UserTable> ExtUserCache::Read(const std::string& path)
{
    std::string text;
    // Only a read failure gives nothing; an empty or cut text still gives a table, possibly with
    // no users.
    if (!ReadWholeFile(path, text))
        return std::nullopt;
    return Parse(text);
}

} // namespace sitekeep
