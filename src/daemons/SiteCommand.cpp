#include "daemons/SiteCommand.h"

#include "daemons/ReplyText.h"

namespace sitekeep {

CommandPlan CommandPlan::Of(std::string text)
{
    CommandPlan plan;
    plan.Add(std::move(text));
    return plan;
}

void CommandPlan::Add(std::string text)
{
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
    commands.push_back({head + secret, head + "********", {}, {}});
}

void CommandPlan::Refuse(std::string reason)
{
    if (refusal.empty())
        refusal = std::move(reason);
    commands.clear();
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

} // namespace sitekeep
