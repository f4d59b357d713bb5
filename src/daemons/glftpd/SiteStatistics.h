#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sitekeep {

// One of the daemon's top lists: its command word and the column (counted from the "200-" of a line)
// where the unit letter "M" of the size stands with the default templates.
struct StatisticsKind
{
    const char* word;
    bool group; // group lists take no group filter
    int column;
};

// "DAYDN", "WKDN", "MONTHDN", "ALDN", "DAYUP", "WKUP", "MONTHUP", "ALUP" (users, column 62) and
// "GPWD", "GPAD", "GPWK", "GPAL" (groups, column 67); nothing for another word. Case-sensitive.
std::optional<StatisticsKind> FindStatisticsKind(std::string_view word);

// The command of a statistics button: the word, " " and entries when entries is not empty, and for
// user lists " =" and the filter without any "*" when the filter is not "<ALL>" (or empty).
std::string StatisticsCommand(const StatisticsKind& kind, std::string_view entries, std::string_view filter);

// The sum in megabytes of a statistics reply: from the rule "200- |-" on, every following line whose
// character at column is "M" adds the number that ends there (thousands separators dropped); the
// first line without it ends the sum. 0 without the rule.
int64_t SumStatistics(std::string_view reply, int column);

// The sum as SumStatistics reads it, or nothing when the reply has no rule "200- |-" (no table: a
// usage text, a message), so a box showing a sum is left as it was.
std::optional<int64_t> ReadStatisticsSum(std::string_view reply, int column);

// Megabytes as gigabytes with three decimals: 12345 gives "12.345 GB", 50 gives "0.050 GB".
std::string FormatStatisticsSum(int64_t megabytes);

} // namespace sitekeep
