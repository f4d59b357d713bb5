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

// Where the tagline's value starts and ends: after "Unfo :" up to the last "Flags:" of its line (the
// tagline may hold anything, "Flags:" too), or the line's end. {npos, npos} without the label.
std::pair<size_t, size_t> TaglineSpan(std::string_view reply)
{
    const size_t at = replytext::FindWord(reply, "Unfo :");
    if (at == std::string_view::npos)
        return {std::string_view::npos, std::string_view::npos};
    const size_t start = at + 6;
    const size_t lineEnd = std::min(reply.find('\n', start), reply.size());
    const size_t flags = reply.rfind("Flags:", lineEnd);
    return {start, flags != std::string_view::npos && flags > start ? flags : lineEnd};
}

bool WordChar(char c)
{
    return c != ' ' && c != '|' && c != '\r' && c != '\n';
}

// True where a cell of the box can start: after the "|" that opens the line and its blanks, after a
// gap of two or more blanks, or after one blank when the word before it is the whole value of a
// label: a value wider than its cell (a 23-character login) leaves one blank before the next label.
// "Groups:" holds several words, so a word after one of them is no label.
bool CellStart(std::string_view reply, size_t at)
{
    size_t before = at;
    while (before > 0 && reply[before - 1] == ' ')
        --before;
    if ((before > 0 && reply[before - 1] == '|') || at - before >= 2)
        return true;
    if (at - before != 1)
        return false;
    size_t wordStart = before;
    while (wordStart > 0 && WordChar(reply[wordStart - 1]))
        --wordStart;
    size_t labelEnd = wordStart;
    while (labelEnd > 0 && reply[labelEnd - 1] == ' ')
        --labelEnd;
    if (wordStart == before || labelEnd == wordStart)
        return false;
    size_t labelStart = labelEnd;
    while (labelStart > 0 && WordChar(reply[labelStart - 1]))
        --labelStart;
    const std::string_view label = reply.substr(labelStart, labelEnd - labelStart);
    return (label.ends_with(':') || label.ends_with('.')) && label != "Groups:";
}

// Where the value after label starts in reply, or npos when there is no value. The label counts only
// where a cell starts and outside the tagline, so no value is taken for a label.
size_t ValueStart(std::string_view reply, std::string_view label)
{
    const auto [taglineStart, taglineEnd] = TaglineSpan(reply);
    size_t at = replytext::FindWord(reply, label);
    while (at != std::string_view::npos &&
           (!CellStart(reply, at) || (taglineStart != std::string_view::npos && at >= taglineStart && at < taglineEnd)))
        at = replytext::FindWord(reply, label, at + 1);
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

// The tagline may hold blanks: it runs to the last "Flags:" of its line (or the line's end), trailing
// blanks left out.
std::string Tagline(std::string_view reply)
{
    const auto [start, end] = TaglineSpan(reply);
    if (start == std::string_view::npos)
        return {};
    std::string_view tagline = replytext::TrimBlanks(reply.substr(start, end - start));
    if (tagline.ends_with('|'))
        tagline.remove_suffix(1); // the box's right edge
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
