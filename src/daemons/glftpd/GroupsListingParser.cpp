#include "daemons/glftpd/GroupsListingParser.h"

#include "daemons/glftpd/GLText.h"

#include <algorithm>

namespace sitekeep {

namespace {

constexpr std::string_view kHeader = "200- #users  Group Abbr.      Group Description";

// The word at the start of text and the rest after the blanks that follow it.
std::pair<std::string, std::string> NameAndDescription(std::string_view text)
{
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view rest = text.substr(end);
    const size_t start = rest.find_first_not_of(' ');
    return {std::string(text.substr(0, end)),
            start == std::string_view::npos ? std::string() : std::string(rest.substr(start))};
}

} // namespace

std::optional<GroupsListing> ParseGroupsListing(std::string_view reply)
{
    const size_t header = reply.find(kHeader);
    if (header == std::string_view::npos)
        return std::nullopt;
    GroupsListing listing;
    const auto lines = gltext::Lines(reply.substr(header));
    // Line 0 is the column header and line 1 the rule under it.
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string_view body = gltext::Body(lines[i]);
        const size_t first = body.find_first_not_of(' ');
        if (first == std::string_view::npos)
            continue; // the empty line between the two sections, the blank one after them
        if (body[first] == '(' && listing.privateGroups.empty()) {
            const size_t close = body.find(')', first);
            if (close == std::string_view::npos)
                break;
            GroupRow row;
            row.memberCount = gltext::WithoutChars(body.substr(first + 1, close - first - 1), " ");
            auto [name, description] = NameAndDescription(gltext::TrimBlanks(body.substr(close + 1)));
            row.name = std::move(name);
            row.description = std::move(description);
            listing.groups.push_back(std::move(row));
        } else if (body[first] == '*') {
            auto [name, description] = NameAndDescription(gltext::TrimBlanks(body.substr(first)));
            listing.privateGroups.push_back({std::move(name), std::move(description)});
            listing.privateSectionReached = true;
        } else {
            break;
        }
    }
    return listing;
}

} // namespace sitekeep
