#include "daemons/glftpd/UsersListingParser.h"

#include "daemons/glftpd/GLText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace sitekeep {

namespace {

constexpr std::string_view kHeader = "200- Detailed User Listing...";

// The parts of a listing line, as views into it.
struct Fields
{
    std::string_view name;
    std::string_view group;
    std::string_view uploaded;
    std::string_view downloaded;
    int64_t creditMegabytes = 0;
    bool hasCredit = false;
};

// Index of needle in text from start on, or npos. Listing lines are short, so a plain scan beats a
// library search that is set up afresh for every field.
size_t FindIn(std::string_view text, std::string_view needle, size_t start = 0)
{
    if (needle.size() > text.size())
        return std::string_view::npos;
    const size_t last = text.size() - needle.size();
    for (size_t i = start; i <= last; ++i) {
        size_t k = 0;
        while (k < needle.size() && text[i + k] == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// The word after label in text from start on (blanks skipped); empty when label is missing. labelAt
// gets the label's index, or npos.
std::string_view WordAfter(std::string_view text, std::string_view label, size_t start, size_t& labelAt)
{
    labelAt = FindIn(text, label, start);
    if (labelAt == std::string_view::npos)
        return {};
    return gltext::FirstWord(text.substr(labelAt + label.size()));
}

Fields Split(std::string_view body)
{
    Fields f;
    f.name = gltext::FirstWord(body);
    const size_t afterName = f.name.empty() ? 0 : static_cast<size_t>(f.name.data() - body.data()) + f.name.size();
    size_t ulAt = 0;
    f.uploaded = WordAfter(body, "UL:", afterName, ulAt);
    if (ulAt == std::string_view::npos)
        ulAt = body.size();
    if (afterName < ulAt)
        f.group = gltext::FirstWord(body.substr(afterName, ulAt - afterName));
    size_t dlAt = 0;
    const size_t afterUl = ulAt < body.size() ? ulAt + 3 : afterName;
    f.downloaded = WordAfter(body, "DL:", afterUl, dlAt);
    size_t creditAt = 0;
    const std::string_view credit =
        WordAfter(body, "Credit:", dlAt == std::string_view::npos ? afterUl : dlAt + 3, creditAt);
    f.hasCredit = creditAt != std::string_view::npos;
    // "12345MB" or "1,234MB": the digits before the unit, thousands separators dropped.
    int64_t megabytes = 0;
    for (char c : credit) {
        if (c == ',')
            continue;
        if (c < '0' || c > '9')
            break;
        megabytes = megabytes > (INT64_MAX - 9) / 10 ? INT64_MAX : megabytes * 10 + (c - '0');
    }
    f.creditMegabytes = megabytes;
    return f;
}

// An amount without its unit letters "M" and "B" ("877MB" gives 877).
void AssignAmount(std::string& out, std::string_view word)
{
    size_t end = word.size();
    while (end > 0 && (word[end - 1] == 'M' || word[end - 1] == 'B'))
        --end;
    const std::string_view number = word.substr(0, end);
    bool inside = false;
    for (char c : number)
        inside = inside || c == 'M' || c == 'B';
    if (!inside) {
        out.assign(number);
        return;
    }
    out.clear();
    for (char c : number)
        if (c != 'M' && c != 'B')
            out += c;
}

// Writes megabytes as gigabytes with one decimal into text (32 bytes) and returns the end. Tenths are
// rounded half up: 12345 MB is 12.3, 12350 MB is 12.4.
char* WriteCredits(char* text, int64_t megabytes)
{
    if (megabytes < 0) {
        *text = '-';
        return WriteCredits(text + 1, megabytes == INT64_MIN ? INT64_MAX : -megabytes);
    }
    const int64_t tenths = megabytes / 100 + (megabytes % 100 >= 50 ? 1 : 0);
    char* end = std::to_chars(text, text + 24, tenths / 10).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenths % 10);
    return end;
}

// Calls visit with the body of every user line of the listing; false without the header.
template <typename Visit> bool ForEachUserLine(std::string_view reply, Visit visit)
{
    const size_t header = reply.find(kHeader);
    if (header == std::string_view::npos)
        return false;
    const char* p = reply.data() + header;
    const char* const end = reply.data() + reply.size();
    bool first = true;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = lf ? lf : end;
        std::string_view line(p, static_cast<size_t>(lineEnd - p));
        p = lf ? lf + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false; // the header
            continue;
        }
        // Only continuation lines list users; the closing line ("200 n Total members.") never does.
        if (!line.starts_with("200-"))
            break;
        const std::string_view body = gltext::Body(line);
        const std::string_view word = gltext::FirstWord(body);
        if (word == "Uploaded:")
            break;
        if (!word.empty())
            visit(body);
    }
    return true;
}

} // namespace

ListedUser ParseListedUser(std::string_view body)
{
    const Fields f = Split(body);
    ListedUser user;
    user.name = std::string(f.name);
    user.group = std::string(f.group);
    AssignAmount(user.uploaded, f.uploaded);
    AssignAmount(user.downloaded, f.downloaded);
    user.creditMegabytes = f.creditMegabytes;
    user.hasCredit = f.hasCredit;
    return user;
}

std::optional<std::vector<ListedUser>> ParseUsersListing(std::string_view reply)
{
    std::vector<ListedUser> users;
    if (!ForEachUserLine(reply, [&](std::string_view body) { users.push_back(ParseListedUser(body)); }))
        return std::nullopt;
    return users;
}

std::optional<std::vector<UserRow>> ParseUserRows(std::string_view reply)
{
    std::vector<UserRow> rows;
    rows.reserve(reply.size() / 64); // a default listing line is some 75 characters
    const bool found = ForEachUserLine(reply, [&](std::string_view body) {
        const Fields f = Split(body);
        UserRow& row = rows.emplace_back();
        row.name.assign(f.name);
        row.group.assign(f.group);
        AssignAmount(row.uploaded, f.uploaded);
        AssignAmount(row.downloaded, f.downloaded);
        if (f.hasCredit) {
            char text[32];
            row.credits.assign(text, WriteCredits(text, f.creditMegabytes));
        }
    });
    if (!found)
        return std::nullopt;
    return rows;
}

std::string CreditsText(int64_t megabytes)
{
    char text[32];
    return std::string(text, WriteCredits(text, megabytes));
}

} // namespace sitekeep
