#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

struct GroupCreditsRow
{
    std::string group;
    int64_t megabytes = 0;
    std::string text; // "0.0 GB", "512 MB", "12.3 GB"
};

struct GroupCreditsResult
{
    std::vector<GroupCreditsRow> rows; // one per group, in the order given
    int64_t totalMegabytes = 0;
    std::string totalText; // "0 MB", "512 MB", "12.3 GB"
};

// Credits per group from the detailed users listing: the credits of every listed user whose group
// column is exactly that group, added up. Nothing when the listing header is missing.
std::optional<GroupCreditsResult> ComputeGroupCredits(std::string_view usersReply,
                                                      const std::vector<std::string>& groups);

// A group's credits as the list shows them: "0.0 GB" for none, up to 999 "%.0f MB", else gigabytes
// "%.1f GB". The total: "0 MB" for none, else the same.
std::string GroupCreditsText(int64_t megabytes);
std::string GroupCreditsTotalText(int64_t megabytes);

} // namespace sitekeep
