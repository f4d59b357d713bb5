#include "daemons/glftpd/GLCommand.h"

namespace sitekeep {

GLCommand PlainCommand(std::string text)
{
    GLCommand command;
    command.shown = text;
    command.text = std::move(text);
    return command;
}

} // namespace sitekeep
