/*
 * Builds glftpd commands and plans: plain commands without effect, and prerequisite commands whose
 * rejection halts their chain. Other helpers tag every command of a plan with a chain, or join two
 * plans into one.
 */
#include "daemons/glftpd/GLCommand.h"

#include <iterator>

namespace sitekeep {

GLCommand PlainCommand(std::string text)
{
    GLCommand command;
    // The shown copy is taken before text is moved.
    command.shown = text;
    command.text = std::move(text);
    return command;
}

GLCommand PrerequisiteCommand(std::string text, GLEffect effect, const std::string& subject, std::string value)
{
    GLCommand command = PlainCommand(std::move(text));
    command.effect = effect;
    command.subject = subject;
    command.value = std::move(value);
    command.haltIfRejected = true;
    return command;
}

void ChainPlan(GLCommandPlan& plan, const std::string& subject)
{
    for (GLCommand& command : plan.commands)
        command.chain = subject;
}

GLCommandPlan PlainPlan(const std::vector<std::string>& texts)
{
    GLCommandPlan plan;
    for (const std::string& text : texts)
        plan.commands.push_back(PlainCommand(text));
    return plan;
}

void AppendPlan(GLCommandPlan& into, GLCommandPlan from)
{
    // A refusal or notice already in into stays; otherwise from's is taken, even when it is empty.
    if (into.refusal.empty())
        into.refusal = std::move(from.refusal);
    if (into.notice.empty())
        into.notice = std::move(from.notice);
    // The commands of from are moved, not copied, after those of into, so their sending order is
    // kept.
    into.commands.insert(into.commands.end(), std::make_move_iterator(from.commands.begin()),
                         std::make_move_iterator(from.commands.end()));
}

} // namespace sitekeep
