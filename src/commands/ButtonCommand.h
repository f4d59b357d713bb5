#pragma once

#include "commands/CommandTemplate.h"

#include <functional>
#include <string>

// The text side of a command button: expands a template (placeholders, prompts, "@" command files) and
// hands every resulting command to the sender. Command file lines run through the same steps, so a file
// can use placeholders, prompts and further files.
class ButtonCommand
{
public:
    // Command files may run command files this many levels deep. A file that runs itself would
    // otherwise recurse until the stack is gone.
    static constexpr int kMaxFileDepth = 16;

    using SendFn = std::function<void(const std::string& command)>;
    // A failure line for the console pane (shown in red).
    using ErrorFn = std::function<void(const std::string& line)>;

    // programDirectory ends with "/" (or is empty for the current directory); command files are read
    // from there.
    ButtonCommand(std::string programDirectory, ButtonContext context, CommandTemplate::PromptFn ask, SendFn send,
                  ErrorFn error);

    void Run(const std::string& commandTemplate);
    // True once the depth bound stopped the run; nothing further is sent after that.
    bool Stopped() const { return m_stopped; }

private:
    void Run(const std::string& commandTemplate, int depth);
    // Runs every line of the file up to its end or a line "feof". False when the file cannot be read.
    bool RunFile(const std::string& name, int depth);

    std::string m_programDirectory;
    ButtonContext m_context;
    CommandTemplate::PromptFn m_ask;
    SendFn m_send;
    ErrorFn m_error;
    bool m_stopped = false;
};
