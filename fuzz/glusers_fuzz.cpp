// Feeds arbitrary bytes to the glFTPD users listing parser, the table rows made of it and the credits
// per group: every row is one line, and the groups' credits add up to the listing's.
#include "daemons/glftpd/GroupCredits.h"
#include "daemons/glftpd/UsersListingParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// Checks that the two parsers of the same listing agree row for row, and that the per-group
// credits add up to the sum of every user's credits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto users = sitekeep::ParseUsersListing(input);
    if (!users)
        return 0;
    const auto parsedRows = sitekeep::ParseUserRows(input);
    // Both parsers must accept the same input and find the same number of users, since the loop
    // below pairs them by index.
    if (!parsedRows || parsedRows->size() != users->size())
        std::abort();
    const auto& rows = *parsedRows;
    std::vector<std::string> groups;
    int64_t total = 0;
    for (const sitekeep::UserRow& row : rows) {
        for (const std::string* value : {&row.name, &row.group, &row.uploaded, &row.downloaded, &row.credits})
            if (value->find('\n') != std::string::npos)
                std::abort();
        groups.push_back(row.group);
    }
    for (size_t i = 0; i < users->size(); ++i) {
        const sitekeep::ListedUser& user = (*users)[i];
        if (user.name != rows[i].name || user.uploaded != rows[i].uploaded)
            std::abort();
        if (user.creditMegabytes < 0)
            std::abort();
        // Saturating add: a sum that would pass the int64 maximum stays at it. For example, a
        // total of max−5 plus 10 gives max, so the comparison with totalMegabytes below also holds
        // on overflowing input.
        total = user.creditMegabytes > std::numeric_limits<int64_t>::max() - total ? std::numeric_limits<int64_t>::max()
                                                                                   : total + user.creditMegabytes;
    }
    // Sorting and then unique leaves each group once, e.g. {users, staff, users} becomes {staff,
    // users}, so the credits must have exactly one row per distinct group.
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    const auto credits = sitekeep::ComputeGroupCredits(input, groups);
    if (!credits || credits->rows.size() != groups.size() || credits->totalMegabytes != total)
        std::abort();
    return 0;
}
