/*
 * Converts form values into command arguments and builds the refusal texts that block sending. A
 * refusal is an empty string when the value passes, and callers test for that with empty(). Credit
 * columns are handled as whole tenths in 64-bit integers, so no floating point is involved and
 * rounding is plain truncation toward zero.
 */
#include "daemons/glftpd/GLValues.h"

#include "daemons/SiteCommand.h"
#include "daemons/glftpd/GLText.h"

#include <limits>

namespace sitekeep::glvalues {

std::optional<int64_t> Kilobytes(std::string_view megabytes)
{
    // 1024 scales megabytes to kilobytes.
    return ScaledAmount(megabytes, 1024);
}

std::string AmountRefusal(std::string_view what, std::string_view text)
{
    return std::string(what) + ": \"" + std::string(text) +
           "\" is not an amount of megabytes (digits, optionally with a decimal point); nothing was sent.";
}

namespace {

std::string TenthsText(int64_t tenths)
{
    const bool negative = tenths < 0;
    // Negating through uint64_t keeps INT64_MIN from overflowing.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenths) : static_cast<uint64_t>(tenths);
    std::string digits = std::to_string(magnitude);
    // A single digit gets a leading "0" so that the point has a digit before it. For example, 5
    // becomes "05" and then "0.5", 125 gives "12.5", and -3 gives "-0.3".
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    digits.insert(digits.size() - 1, 1, '.');
    return negative ? "-" + digits : digits;
}

} // namespace

std::string CreditsColumn(int64_t kilobytes)
{
    // Integer division truncates: 12582912 / 100000 is 125, which gives "12.5".
    return TenthsText(kilobytes / 100000);
}

std::string AdjustCreditsColumn(std::string_view column, int64_t kilobytes)
{
    // Dropping the point turns "12.5" into "125" and "-1.0" into "-10". LeadingNumber then stops
    // at the first non-digit.
    std::string digits = gltext::WithoutChars(column, ".");
    const bool negative = !digits.empty() && digits[0] == '-';
    int64_t tenths = gltext::LeadingNumber(std::string_view(digits).substr(negative ? 1 : 0));
    if (negative)
        tenths = -tenths;
    // Amounts below 100000 KB truncate to a change of 0.
    const int64_t delta = kilobytes / 100000;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // When the sum would pass the 64-bit range, the column is returned unchanged.
    if ((delta > 0 && tenths > kMax - delta) || (delta < 0 && tenths < -kMax - delta))
        return std::string(column);
    return TenthsText(tenths + delta);
}

std::string NameRefusal(std::string_view kind, std::string_view name)
{
    if (name.empty())
        return "No " + std::string(kind) + " name specified";
    // Only the space character counts as a blank here; other whitespace passes this check.
    if (name.find(' ') != std::string_view::npos)
        return "A " + std::string(kind) + " name cannot contain blanks: \"" + std::string(name) +
               "\"; nothing was sent.";
    return {};
}

std::string LineBreakRefusal(const std::vector<std::string_view>& values)
{
    for (std::string_view value : values)
        if (value.find_first_of("\r\n") != std::string_view::npos)
            return "A value contains a line break; nothing was sent.";
    return {};
}

std::string WithoutStar(std::string_view name)
{
    // At most one leading "*" is removed.
    if (!name.empty() && name[0] == '*')
        name.remove_prefix(1);
    return std::string(name);
}

} // namespace sitekeep::glvalues
