#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Checks and conversions of the values that the glFTPD forms put into commands.
namespace sitekeep::glvalues {

// Megabytes typed in an amount box as kilobytes (times 1024), in 64 bits: digits with an optional
// fraction ("12.5"), blanks around them ignored. Nothing for an empty box, a sign, other characters or
// an amount too large for 64 bits.
std::optional<int64_t> Kilobytes(std::string_view megabytes);

// The refusal for an amount box that Kilobytes does not accept; what names the box ("Credits").
std::string AmountRefusal(std::string_view what, std::string_view text);

// The credits column (gigabytes, one decimal) for kilobytes: kilobytes / 100000 with "." before its
// last digit, "0" in front when it would start with "." (12582912 gives "12.5", 1024 gives "0.0").
std::string CreditsColumn(int64_t kilobytes);

// The credits column after giving (or, negative, taking) kilobytes: the column without its "." read as
// a whole number of tenths, plus kilobytes / 100000, written as above.
std::string AdjustCreditsColumn(std::string_view column, int64_t kilobytes);

// A refusal when a name is empty or has a blank inside; empty when it is fit for a command.
std::string NameRefusal(std::string_view kind, std::string_view name);

// A refusal when any value carries CR or LF; empty otherwise.
std::string LineBreakRefusal(const std::vector<std::string_view>& values);

// A name without a leading "*" (private groups are listed with one).
std::string WithoutStar(std::string_view name);

} // namespace sitekeep::glvalues
