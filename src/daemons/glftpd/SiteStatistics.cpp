/*
 * Builds the top-list commands and adds up their replies. FindStatisticsKind maps a command word
 * to its fixed column and to whether it is a group list. StatisticsCommand and SumStatistics take
 * that kind's word and column. ReadStatisticsSum tells a reply without a table apart from one
 * whose sum is zero, and FormatStatisticsSum prints the sum with integer arithmetic.
 */
#include "daemons/glftpd/SiteStatistics.h"

#include "daemons/glftpd/GLText.h"

#include <array>
#include <cstdio>
#include <limits>

namespace sitekeep {

std::optional<StatisticsKind> FindStatisticsKind(std::string_view word)
{
    static constexpr std::array<StatisticsKind, 12> kKinds = {{
        {"DAYDN", false, 62},
        {"WKDN", false, 62},
        {"MONTHDN", false, 62},
        {"ALDN", false, 62},
        {"DAYUP", false, 62},
        {"WKUP", false, 62},
        {"MONTHUP", false, 62},
        {"ALUP", false, 62},
        {"GPWD", true, 67},
        {"GPAD", true, 67},
        {"GPWK", true, 67},
        {"GPAL", true, 67},
    }};
    for (const StatisticsKind& kind : kKinds)
        if (word == kind.word)
            return kind;
    return std::nullopt;
}

std::string StatisticsCommand(const StatisticsKind& kind, std::string_view entries, std::string_view filter)
{
    std::string command = kind.word;
    if (!entries.empty())
        command.append(" ").append(entries);
    // Group lists drop the filter; for user lists the filter "*staff" becomes " =staff".
    if (!kind.group && !filter.empty() && filter != "<ALL>")
        command.append(" =").append(gltext::WithoutChars(filter, "*"));
    return command;
}

int64_t SumStatistics(std::string_view reply, int column)
{
    const size_t rule = reply.find("200- |-");
    if (rule == std::string_view::npos || column < 1)
        return 0;
    const auto lines = gltext::Lines(reply.substr(rule));
    int64_t sum = 0;
    const auto at = static_cast<size_t>(column);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!line.starts_with("200-") || line.size() <= at || line[at] != 'M')
            break;
        // The number runs back from the "M" to the blank before it: "1,234M" gives "1,234", and
        // 1234 once the commas are removed.
        const size_t blank = line.rfind(' ', at);
        const size_t start = blank == std::string_view::npos ? 0 : blank + 1;
        const int64_t value = gltext::LeadingNumber(gltext::WithoutChars(line.substr(start, at - start), ","));
        // Clamps at the int64 maximum instead of wrapping.
        sum = value > std::numeric_limits<int64_t>::max() - sum ? std::numeric_limits<int64_t>::max() : sum + value;
    }
    return sum;
}

std::optional<int64_t> ReadStatisticsSum(std::string_view reply, int column)
{
    if (reply.find("200- |-") == std::string_view::npos)
        return std::nullopt;
    return SumStatistics(reply, column);
}

std::string FormatStatisticsSum(int64_t megabytes)
{
    char text[48];
    // Integer division and remainder avoid rounding through a double, and the zero padding keeps
    // the thousandths in place.
    std::snprintf(text, sizeof text, "%lld.%03lld GB", static_cast<long long>(megabytes / 1000),
                  static_cast<long long>(megabytes % 1000));
    return text;
}

} // namespace sitekeep
