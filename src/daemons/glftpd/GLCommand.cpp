#include "daemons/glftpd/GLCommand.h"

namespace sitekeep {

GLCommand PlainCommand(std::string text)
{
    GLCommand command;
    command.shown = text;
    command.text = std::move(text);
    return command;
}

std::vector<std::string> ShownTexts(const GLCommandPlan& plan)
{
    std::vector<std::string> texts;
    texts.reserve(plan.commands.size());
    for (const GLCommand& command : plan.commands)
        texts.push_back(command.shown);
    return texts;
}

} // namespace sitekeep
