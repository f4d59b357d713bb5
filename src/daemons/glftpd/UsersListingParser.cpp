#include "daemons/glftpd/UsersListingParser.h"

#include "daemons/glftpd/GLText.h"

#include <cstdio>

namespace sitekeep {

namespace {

constexpr std::string_view kHeader = "200- Detailed User Listing...";

// The word after label in text (blanks skipped), or empty when label is missing.
std::string_view WordAfter(std::string_view text, std::string_view label, size_t& labelAt)
{
    labelAt = text.find(label);
    if (labelAt == std::string_view::npos)
        return {};
    return gltext::FirstWord(text.substr(labelAt + label.size()));
}

} // namespace

ListedUser ParseListedUser(std::string_view body)
{
    ListedUser user;
    const std::string_view name = gltext::FirstWord(body);
    user.name = std::string(name);
    const size_t afterName = name.empty() ? 0 : static_cast<size_t>(name.data() - body.data()) + name.size();

    size_t ulAt = 0;
    const std::string_view uploaded = WordAfter(body, "UL:", ulAt);
    if (ulAt == std::string_view::npos)
        ulAt = body.size();
    if (afterName < ulAt)
        user.group = std::string(gltext::FirstWord(body.substr(afterName, ulAt - afterName)));
    user.uploaded = gltext::WithoutChars(uploaded, "MB");

    size_t dlAt = 0;
    const std::string_view rest = ulAt < body.size() ? body.substr(ulAt + 3) : std::string_view();
    user.downloaded = gltext::WithoutChars(WordAfter(rest, "DL:", dlAt), "MB");

    size_t creditAt = 0;
    const std::string_view credit = WordAfter(body, "Credit:", creditAt);
    user.hasCredit = creditAt != std::string_view::npos;
    // "12345MB" or "1,234MB": the digits before the unit, thousands separators dropped.
    user.creditMegabytes = gltext::LeadingNumber(gltext::WithoutChars(credit.substr(0, credit.find('M')), ","));
    return user;
}

std::optional<std::vector<ListedUser>> ParseUsersListing(std::string_view reply)
{
    const size_t header = reply.find(kHeader);
    if (header == std::string_view::npos)
        return std::nullopt;
    std::vector<ListedUser> users;
    const auto lines = gltext::Lines(reply.substr(header));
    for (size_t i = 1; i < lines.size(); ++i) {
        // Only continuation lines list users; the closing line ("200 n Total members.") never does.
        if (lines[i].size() < 4 || lines[i].compare(0, 4, "200-") != 0)
            break;
        const std::string_view body = gltext::Body(lines[i]);
        if (gltext::FirstWord(body) == "Uploaded:")
            break;
        if (gltext::FirstWord(body).empty())
            continue;
        users.push_back(ParseListedUser(body));
    }
    return users;
}

std::vector<UserRow> UserRowsFromListing(const std::vector<ListedUser>& users)
{
    std::vector<UserRow> rows;
    rows.reserve(users.size());
    for (const ListedUser& u : users) {
        UserRow row;
        row.name = u.name;
        row.group = u.group;
        row.uploaded = u.uploaded;
        row.downloaded = u.downloaded;
        row.credits = u.hasCredit ? CreditsText(u.creditMegabytes) : std::string();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CreditsText(int64_t megabytes)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(megabytes) * 0.001);
    return text;
}

} // namespace sitekeep
