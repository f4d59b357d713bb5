#include "daemons/ioftpd/IOReplies.h"

#include "daemons/ReplyText.h"

#include <algorithm>
#include <string>

namespace sitekeep {

namespace {

constexpr std::string_view kUsersRule = "200-+-------------";
constexpr std::string_view kUserInfoHead = "200-.----------------------------------[uINFO]-";
constexpr std::string_view kContinued = "200-";
// More blanks than this after a label: the value is empty and what follows belongs to the next one.
constexpr size_t kMaxBlanks = 20;

// Where the value after label starts in reply, or npos when there is no value.
size_t ValueStart(std::string_view reply, std::string_view label)
{
    const size_t at = replytext::FindWord(reply, label);
    if (at == std::string_view::npos)
        return std::string_view::npos;
    size_t start = at + label.size();
    size_t blanks = 0;
    while (start < reply.size() && reply[start] == ' ') {
        ++start;
        ++blanks;
    }
    if (blanks > kMaxBlanks || start >= reply.size() || reply[start] == '|' || reply[start] == '\n')
        return std::string_view::npos;
    return start;
}

std::string Value(std::string_view reply, std::string_view label)
{
    const size_t start = ValueStart(reply, label);
    if (start == std::string_view::npos)
        return {};
    const size_t end = std::min(reply.find_first_of(" |\n", start), reply.size());
    return std::string(reply.substr(start, end - start));
}

// The tagline may hold blanks: it runs to "Flags:" (or its line's end), trailing blanks left out.
std::string Tagline(std::string_view reply)
{
    const size_t start = ValueStart(reply, "Unfo :");
    if (start == std::string_view::npos)
        return {};
    const size_t lineEnd = std::min(reply.find('\n', start), reply.size());
    size_t end = std::min(reply.find("Flags:", start), lineEnd);
    std::string_view tagline = reply.substr(start, end - start);
    if (end == lineEnd) {
        tagline = replytext::TrimBlanks(tagline);
        if (tagline.ends_with('|'))
            tagline.remove_suffix(1); // the box's right edge
    }
    return std::string(replytext::TrimBlanks(tagline));
}

} // namespace

std::optional<std::vector<IOUserRow>> ParseIOUsers(std::string_view reply)
{
    if (reply.find(kUsersRule) == std::string_view::npos)
        return std::nullopt;
    std::vector<IOUserRow> rows;
    int continued = 0;
    for (std::string_view line : replytext::Lines(reply)) {
        if (!line.starts_with(kContinued) || ++continued <= 3)
            continue;
        const std::vector<std::string_view> cells = replytext::Cells(line);
        if (cells.size() < 4)
            continue;
        IOUserRow row{replytext::WithoutChars(cells[0], " "), replytext::WithoutChars(cells[1], " "),
                      replytext::WithoutChars(cells[2], " "), replytext::WithoutChars(cells[3], " ")};
        if (!row.name.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<IOUserRecord> ParseIOUser(std::string_view reply)
{
    if (reply.find(kUserInfoHead) == std::string_view::npos)
        return std::nullopt;
    IOUserRecord record;
    record.login = Value(reply, "Login:");
    record.group = Value(reply, "Group:");
    record.tagline = Tagline(reply);
    record.flags = Value(reply, "Flags:");
    record.credits = Value(reply, "Credits:");
    if (record.credits.ends_with("MB"))
        record.credits.resize(record.credits.size() - 2);
    record.ratio = Value(reply, "Ratio  :");
    if (record.ratio.starts_with("1:"))
        record.ratio.erase(0, 2);
    record.weekUp = Value(reply, "WkUp:");
    record.weekDown = Value(reply, "WkDn:");
    for (size_t i = 0; i < IOUserRecord::kIpCount; ++i)
        record.ips[i] = Value(reply, "Ip" + std::to_string(i + 1) + ".");
    return record;
}

} // namespace sitekeep
