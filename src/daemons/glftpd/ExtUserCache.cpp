#include "daemons/glftpd/ExtUserCache.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"

#include <array>

namespace sitekeep {

namespace {

constexpr size_t kLinesPerUser = 11;

using Column = std::string UserRow::*;
constexpr std::array<Column, kLinesPerUser> kColumns = {
    &UserRow::name,     &UserRow::credits,     &UserRow::group,   &UserRow::privateGroup,
    &UserRow::uploaded, &UserRow::downloaded,  &UserRow::created, &UserRow::lastSeen,
    &UserRow::comment,  &UserRow::totalLogins, &UserRow::ratio,
};

} // namespace

std::string ExtUserCache::Format(const std::vector<UserRow>& rows)
{
    std::string text;
    for (const UserRow& row : rows) {
        for (Column column : kColumns) {
            for (char c : row.*column)
                text += c == '\n' || c == '\r' ? ' ' : c;
            text += '\n';
        }
    }
    return text;
}

std::vector<UserRow> ExtUserCache::Parse(const std::string& text)
{
    std::vector<UserRow> rows;
    std::array<std::string, kLinesPerUser> record;
    size_t filled = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // a line without its LF is cut short
        record[filled++] = text.substr(start, end - start);
        start = end + 1;
        if (filled == kLinesPerUser) {
            UserRow row;
            for (size_t i = 0; i < kLinesPerUser; ++i)
                row.*kColumns[i] = std::move(record[i]);
            rows.push_back(std::move(row));
            filled = 0;
        }
    }
    return rows;
}

bool ExtUserCache::Write(const std::string& path, const std::vector<UserRow>& rows)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !PrepareDirectory(path.substr(0, slash)))
        return false;
    return WriteFileAtomically(path, Format(rows), 0600);
}

std::optional<std::vector<UserRow>> ExtUserCache::Read(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return std::nullopt;
    return Parse(text);
}

} // namespace sitekeep
