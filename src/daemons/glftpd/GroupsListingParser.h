#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

struct GroupRow
{
    std::string name;
    std::string description;
    std::string memberCount; // decimal text as listed
    bool operator==(const GroupRow&) const = default;
};

struct PrivateGroupRow
{
    std::string name; // with its leading "*"
    std::string description;
    bool operator==(const PrivateGroupRow&) const = default;
};

struct GroupsListing
{
    std::vector<GroupRow> groups;
    std::vector<PrivateGroupRow> privateGroups;
    bool privateSectionReached = false; // at least one "*" line was read
};

// The reply to "SITE GROUPS": rows "(   3)  name  description" and, after them, private groups
// " *name description". Nothing when the "#users  Group Abbr.      Group Description" header is missing.
// Reading stops at the first line that is neither (the footer).
std::optional<GroupsListing> ParseGroupsListing(std::string_view reply);

} // namespace sitekeep
