/*
 * Holds the recorder's command list in a vector and calls the registered callback after each edit,
 * so a view can refill itself. Clear and Replace call it even when nothing differs. An index out
 * of range makes Delete return false and the moves return -1, without touching the list or calling
 * back.
 */
#include "commands/RecordedCommands.h"

#include "net/CommandText.h"

#include <utility>

void RecordedCommands::RecordCommand(const std::string& command)
{
    // An empty command from the connection is dropped silently; Add's result is not needed here.
    Add(command);
}

bool RecordedCommands::Add(const std::string& command)
{
    if (command.empty())
        return false;
    m_commands.push_back(command);
    Changed();
    return true;
}

bool RecordedCommands::Delete(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_commands.erase(m_commands.begin() + index);
    Changed();
    return true;
}

void RecordedCommands::Clear()
{
    m_commands.clear();
    Changed();
}

void RecordedCommands::Replace(std::vector<std::string> commands)
{
    m_commands = std::move(commands);
    Changed();
}

int RecordedCommands::MoveUp(int index)
{
    if (index <= 0 || index >= Count())
        return -1;
    std::swap(m_commands[static_cast<size_t>(index)], m_commands[static_cast<size_t>(index - 1)]);
    Changed();
    return index - 1;
}

int RecordedCommands::MoveDown(int index)
{
    // Count()-1 rules out the last row; on an empty list it is -1, so index 0 is refused too.
    if (index < 0 || index >= Count() - 1)
        return -1;
    std::swap(m_commands[static_cast<size_t>(index)], m_commands[static_cast<size_t>(index + 1)]);
    Changed();
    return index + 1;
}

std::string RecordedCommands::Shown(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    // Only the returned copy is masked; the stored command keeps its real text.
    return sitekeep::MaskSecrets(m_commands[static_cast<size_t>(index)]);
}

void RecordedCommands::Changed()
{
    if (m_changed)
        m_changed();
}
