#include "commands/ButtonCommand.h"

#include <filesystem>
#include <fstream>
#include <utility>

ButtonCommand::ButtonCommand(std::string programDirectory, ButtonContext context, CommandTemplate::PromptFn ask,
                             SendFn send, ErrorFn error)
    : m_programDirectory(std::move(programDirectory)), m_context(std::move(context)), m_ask(std::move(ask)),
      m_send(std::move(send)), m_error(std::move(error))
{
}

void ButtonCommand::Run(const std::string& commandTemplate)
{
    m_stopped = false;
    Run(commandTemplate, 0);
}

void ButtonCommand::Run(const std::string& commandTemplate, int depth)
{
    CommandTemplate command(commandTemplate);
    command.Normalise();
    command.ExpandPlaceholders(m_context);
    command.AskPrompts(m_ask);

    std::size_t pos = 0;
    while (!m_stopped) {
        std::optional<std::string> name = command.TakeCommandFile(pos);
        if (!name || !RunFile(*name, depth))
            break; // a file that cannot be read ends the search; any later "@" stays in the text
    }
    if (m_stopped)
        return;

    // What is left goes out as it stands (raw). Only blanks left between two file references is no
    // command: sending it would only earn a syntax error from the server.
    const std::string& text = command.Text();
    if (text.find_first_not_of(' ') != std::string::npos)
        m_send(text);
}

bool ButtonCommand::RunFile(const std::string& name, int depth)
{
    if (name.empty())
        return false;
    const std::string path = m_programDirectory + name;
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    std::ifstream file;
    if (type == std::filesystem::file_type::regular)
        file.open(path);
    if (!file.is_open()) {
        // Said, since the button would otherwise do nothing at all without a word.
        const char* reason = type == std::filesystem::file_type::not_found ? "no such file"
                             : type == std::filesystem::file_type::regular ? "cannot be read"
                                                                           : "not a file";
        m_error("Command file \"" + name + "\" not run: " + path + " (" + reason + ")");
        return false;
    }
    if (depth >= kMaxFileDepth) {
        m_stopped = true;
        m_error("Command file \"" + name + "\" not run: command files nested more than " +
                std::to_string(kMaxFileDepth) + " levels deep");
        return true;
    }
    std::string line;
    while (!m_stopped && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // the files are written with CR LF
        if (line == "feof")
            break;
        Run(line, depth + 1);
    }
    return true;
}
