/*
 * Builds command plans and checks values before they go into a command. A plan gathers commands
 * with their display text, and Refuse clears the commands gathered so far. The Problem helpers
 * return an explaining text or empty, which Check turns into a refusal. ScaledAmount turns a typed
 * decimal amount into a whole count of smaller units.
 */
#include "daemons/SiteCommand.h"

#include "daemons/ReplyText.h"

#include <limits>

namespace sitekeep {

CommandPlan CommandPlan::Of(std::string text)
{
    CommandPlan plan;
    plan.Add(std::move(text));
    return plan;
}

void CommandPlan::Add(std::string text)
{
    // The shown copy is taken before text is moved into the command.
    std::string shown = text;
    commands.push_back({std::move(text), std::move(shown), {}, {}});
}

void CommandPlan::Add(std::string text, std::string field, std::string value)
{
    std::string shown = text;
    commands.push_back({std::move(text), std::move(shown), std::move(field), std::move(value)});
}

void CommandPlan::AddSecret(std::string head, const std::string& secret)
{
    // Only text carries the secret; shown carries the asterisks, so panes and listings never see
    // it.
    commands.push_back({head + secret, head + "********", {}, {}});
}

void CommandPlan::Refuse(std::string reason)
{
    if (refusal.empty())
        refusal = std::move(reason);
    // The commands are cleared on every call, but the reason is set only the first time, so a
    // later problem never hides the first.
    commands.clear();
}

bool CommandPlan::Check(std::string problem)
{
    if (problem.empty())
        return true;
    Refuse(std::move(problem));
    return false;
}

CommandPlan NamedCommand(std::string_view verb, const std::string& name)
{
    CommandPlan plan;
    if (std::string problem = WordProblem(name, "The name"); !problem.empty())
        plan.Refuse(std::move(problem));
    else
        plan.Add(std::string(verb) + " " + name);
    return plan;
}

std::string WordProblem(const std::string& value, const std::string& what)
{
    if (value.empty())
        return what + " is empty.";
    // The length 5 keeps the NUL in the set; a plain literal would end before it.
    if (value.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos)
        return what + " \"" + value + "\" must be one word without blanks.";
    return {};
}

std::string NumberProblem(const std::string& value, const std::string& what)
{
    if (!replytext::AllDigits(value))
        return what + " must be a whole number, not \"" + value + "\".";
    return {};
}

namespace {

// The whole part and the fraction of a decimal text, or nothing when it is no decimal number.
std::optional<std::pair<std::string_view, std::string_view>> DecimalParts(std::string_view text)
{
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // "12" has no point and an empty fraction, and "1.5" gives "1" and "5". ".5" fails because its
    // whole part is empty.
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!replytext::AllDigits(whole) || (point != std::string_view::npos && !replytext::AllDigits(fraction)))
        return std::nullopt;
    return std::pair{whole, fraction};
}

} // namespace

std::string DecimalProblem(const std::string& value, const std::string& what)
{
    if (!DecimalParts(value))
        return what + " must be a number (digits, optionally with a decimal point), not \"" + value + "\".";
    return {};
}

std::optional<int64_t> ScaledAmount(std::string_view amount, int64_t factor)
{
    std::string_view text = replytext::TrimBlanks(amount);
    // "12." reads as 12.
    if (text.ends_with('.') && text.find('.') == text.size() - 1)
        text.remove_suffix(1);
    const auto parts = DecimalParts(text);
    if (!parts)
        return std::nullopt;
    const auto [whole, fraction] = *parts;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Eighteen digits stay below the int64 maximum (about 9.2e18), so the loop below cannot
    // overflow.
    if (whole.size() > 18)
        return std::nullopt;
    int64_t units = 0;
    for (char c : whole)
        units = units * 10 + (c - '0');
    // The bound is checked before multiplying, so units * factor cannot overflow.
    if (units > kMax / factor)
        return std::nullopt;
    units *= factor;
    int64_t numerator = 0;
    int64_t denominator = 1;
    // At most nine fraction digits count, so the denominator stays at or below 1e9, and later
    // digits are cut off. Example: 12.5 at 1024 gives units 12288 and extra 5 * 1024 / 10 = 512,
    // which is 12800. 0.0001 at 1024 adds 0.
    for (char c : fraction.substr(0, 9)) {
        numerator = numerator * 10 + (c - '0');
        denominator *= 10;
    }
    const int64_t extra = numerator * factor / denominator;
    // The sum is checked against the maximum as well, so the whole part and the fraction cannot
    // overflow together.
    if (units > kMax - extra)
        return std::nullopt;
    return units + extra;
}

} // namespace sitekeep
