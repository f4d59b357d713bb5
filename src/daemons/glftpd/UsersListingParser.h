#pragma once

#include "daemons/glftpd/UserTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// One line of the detailed users listing: "name group UL: 123MB DL: 45MB Credit: 12345MB".
struct ListedUser
{
    std::string name;
    std::string group;      // the word between the name and "UL:", or empty
    std::string uploaded;   // the word after "UL:" with every "M" and "B" removed
    std::string downloaded; // the word after "DL:" with every "M" and "B" removed
    int64_t creditMegabytes = 0;
    bool hasCredit = false; // the line carries "Credit:"
};

// Reads one listing line (without its "200- " code).
ListedUser ParseListedUser(std::string_view body);

// The users of the detailed listing ("SITE USERS" or "SITE USERS DELETED"), in listing order: every
// line after the "Detailed User Listing..." header up to the summary line that starts with
// "Uploaded:". Nothing when the header is missing.
std::optional<std::vector<ListedUser>> ParseUsersListing(std::string_view reply);

// The same listing as table rows: credits in gigabytes with one decimal (12345MB gives 12.3; a line
// without "Credit:" gives an empty text). One pass over the reply.
std::optional<std::vector<UserRow>> ParseUserRows(std::string_view reply);

// Megabytes as the tables show credits: gigabytes (megabytes / 1000) rounded to one decimal ("12.3").
std::string CreditsText(int64_t megabytes);

} // namespace sitekeep
