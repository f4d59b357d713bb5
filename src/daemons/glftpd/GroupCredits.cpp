/*
 * Totals the credits of each group from the detailed users listing. ParseUsersListing turns the
 * reply into users, and each user's credit megabytes are summed into a map keyed by the exact
 * group column. Each requested group then reads its sum into a row, in the given order, or 0 when
 * no user has that group. Sums stop at the int64 maximum instead of wrapping.
 */
#include "daemons/glftpd/GroupCredits.h"

#include "daemons/glftpd/UsersListingParser.h"

#include <cstdio>
#include <limits>
#include <unordered_map>

namespace sitekeep {

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    // Clamps when a + b would pass the maximum: max - 5 plus 10 gives max.
    return b > std::numeric_limits<int64_t>::max() - a ? std::numeric_limits<int64_t>::max() : a + b;
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::optional<GroupCreditsResult> ComputeGroupCredits(std::string_view usersReply,
                                                      const std::vector<std::string>& groups)
{
    const auto users = ParseUsersListing(usersReply);
    if (!users)
        return std::nullopt;
    std::unordered_map<std::string, int64_t> byGroup;
    for (const ListedUser& u : *users)
        byGroup[u.group] = SaturatingAdd(byGroup[u.group], u.creditMegabytes);
    GroupCreditsResult result;
    for (const std::string& group : groups) {
        const auto found = byGroup.find(group);
        const int64_t megabytes = found == byGroup.end() ? 0 : found->second;
        result.rows.push_back({group, megabytes, GroupCreditsText(megabytes)});
        result.totalMegabytes = SaturatingAdd(result.totalMegabytes, megabytes);
    }
    result.totalText = GroupCreditsTotalText(result.totalMegabytes);
    return result;
}

std::string GroupCreditsText(int64_t megabytes)
{
    // Only a row shows "0.0 GB" for none, while the total goes straight to GroupCreditsTotalText
    // and shows "0 MB".
    if (megabytes == 0)
        return "0.0 GB";
    return GroupCreditsTotalText(megabytes);
}

std::string GroupCreditsTotalText(int64_t megabytes)
{
    if (megabytes <= 999)
        return Format("%.0f MB", static_cast<double>(megabytes));
    // Decimal gigabytes: 1500 MB gives "1.5 GB", and 1000 gives "1.0 GB".
    return Format("%.1f GB", static_cast<double>(megabytes) * 0.001);
}

} // namespace sitekeep
