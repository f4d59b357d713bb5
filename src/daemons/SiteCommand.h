#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// One site command (without "SITE ") and, when the server accepts it, the record field it changes.
struct SiteCommand
{
    std::string text;
    std::string shown; // the text with a password replaced by "********", for progress and listings
    std::string field; // key of the field that takes value once accepted; empty for none
    std::string value;
    bool operator==(const SiteCommand&) const = default;
};

// The commands of one operation, in sending order. A refusal means nothing may be sent: the values
// were not fit for a command, and the text says why.
struct CommandPlan
{
    std::vector<SiteCommand> commands;
    std::string refusal;
    // A value left out while the rest still goes (the text says which and why).
    std::string notice;

    // A plan of the one command text.
    static CommandPlan Of(std::string text);

    bool Refused() const { return !refusal.empty(); }
    // Appends a command without effect on a record, shown as it is.
    void Add(std::string text);
    // Appends a command that sets field to value once accepted.
    void Add(std::string text, std::string field, std::string value);
    // Appends a command whose last word is a password: shown with "********" in its place.
    void AddSecret(std::string head, const std::string& secret);
    // Refuses the plan (the first reason stays) and drops its commands.
    void Refuse(std::string reason);
    // Refuses the plan with problem unless problem is empty; true when it is (the value is fit).
    bool Check(std::string problem);
};

// The texts of the commands of a plan as panes show them (a plan of any command with "shown").
template <typename Plan> std::vector<std::string> ShownTexts(const Plan& plan)
{
    std::vector<std::string> texts;
    texts.reserve(plan.commands.size());
    for (const auto& command : plan.commands)
        texts.push_back(command.shown);
    return texts;
}

// The command of the who-is-online tab; the connection's SITE normalisation leaves one "SITE ".
inline constexpr std::string_view kSiteWhoCommand = "SITE WHO";

// verb and a name as its one argument ("USER bob", "GINFO users", "UINFO bob"); refused for a name
// that is no word.
CommandPlan NamedCommand(std::string_view verb, const std::string& name);

// Why value cannot be one word of a command ("what" names it in the text), or empty when it can: it
// must not be empty and must hold no blank, CR, LF or NUL, or it would shift or split the command.
std::string WordProblem(const std::string& value, const std::string& what);
// Why value cannot be a number of a command, or empty when it is one or more decimal digits.
std::string NumberProblem(const std::string& value, const std::string& what);
// Why value cannot be a decimal number of a command, or empty when it is digits with an optional
// fraction ("3", "1.5").
std::string DecimalProblem(const std::string& value, const std::string& what);
// A typed amount (digits with an optional fraction, blanks around ignored) times factor, the fraction
// counting to the whole unit below (12.5 MB at 1024 is 12800 KB). Nothing for an empty text, a sign,
// other characters or a result beyond 64 bits.
std::optional<int64_t> ScaledAmount(std::string_view amount, int64_t factor);

} // namespace sitekeep
