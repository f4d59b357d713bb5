#include "daemons/glftpd/GLValues.h"

#include "daemons/glftpd/GLText.h"

#include <limits>

namespace sitekeep::glvalues {

std::optional<int64_t> Kilobytes(std::string_view megabytes)
{
    const std::string_view text = gltext::TrimBlanks(megabytes);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!gltext::AllDigits(whole) ||
        (point != std::string_view::npos && !fraction.empty() && !gltext::AllDigits(fraction)))
        return std::nullopt;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const int64_t mb = gltext::LeadingNumber(whole);
    if (mb == kMax || mb > kMax / 1024)
        return std::nullopt;
    int64_t kilobytes = mb * 1024;
    // The fraction counts to the whole kilobyte: 12.5 MB is 12800 KB.
    int64_t numerator = 0;
    int64_t denominator = 1;
    for (char c : fraction.substr(0, 9)) {
        numerator = numerator * 10 + (c - '0');
        denominator *= 10;
    }
    const int64_t extra = numerator * 1024 / denominator;
    if (kilobytes > kMax - extra)
        return std::nullopt;
    return kilobytes + extra;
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
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenths) : static_cast<uint64_t>(tenths);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    digits.insert(digits.size() - 1, 1, '.');
    return negative ? "-" + digits : digits;
}

} // namespace

std::string CreditsColumn(int64_t kilobytes)
{
    return TenthsText(kilobytes / 100000);
}

std::string AdjustCreditsColumn(std::string_view column, int64_t kilobytes)
{
    std::string digits = gltext::WithoutChars(column, ".");
    const bool negative = !digits.empty() && digits[0] == '-';
    int64_t tenths = gltext::LeadingNumber(std::string_view(digits).substr(negative ? 1 : 0));
    if (negative)
        tenths = -tenths;
    const int64_t delta = kilobytes / 100000;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    if ((delta > 0 && tenths > kMax - delta) || (delta < 0 && tenths < -kMax - delta))
        return std::string(column);
    return TenthsText(tenths + delta);
}

std::string NameRefusal(std::string_view kind, std::string_view name)
{
    if (name.empty())
        return "No " + std::string(kind) + " name specified";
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
    if (!name.empty() && name[0] == '*')
        name.remove_prefix(1);
    return std::string(name);
}

} // namespace sitekeep::glvalues
