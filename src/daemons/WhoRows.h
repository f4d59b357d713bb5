#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// One session of a who-is-online table.
struct WhoEntry
{
    std::string pid; // empty when the table shows none
    std::string user;
    bool operator==(const WhoEntry&) const = default;
};

// The sessions of a who table whose rows start with a session number and then the user: either as
// cells ("| 1234 | bob | ...", G6) or as words inside one cell ("| 1234   bob   host ... |", ioFTPD).
// Only continuation lines ("200-") are rows; head, rule and footer lines, whose first field is no
// number, are skipped.
std::vector<WhoEntry> ParseWhoRows(std::string_view reply);

} // namespace sitekeep
