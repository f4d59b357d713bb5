#pragma once

#include "net/RecorderSink.h"

#include <functional>
#include <string>
#include <vector>

// The command recorder's list: commands typed into it or handed over by the control connection while
// recording is on, in the order they came. Kept for the run only; Save and Load go through
// CommandListFile. A view that shows the list registers SetChangedCallback and refills itself.
class RecordedCommands : public RecorderSink
{
public:
    void SetChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }

    // The control connection's hand-off while recording: the command as it is sent.
    void RecordCommand(const std::string& command) override;

    // Appends command; an empty one is not added. False when nothing was added.
    bool Add(const std::string& command);
    // Removes the command at index; an index outside the list changes nothing.
    bool Delete(int index);
    void Clear();
    // Replaces the whole list (after Load).
    void Replace(std::vector<std::string> commands);
    // Swaps the command at index with the one above (below); returns its new index, or -1 when it
    // cannot move (no such index, or already at that end).
    int MoveUp(int index);
    int MoveDown(int index);

    const std::vector<std::string>& Commands() const { return m_commands; }
    int Count() const { return static_cast<int>(m_commands.size()); }
    // The command as the list view shows it: passwords masked as the panes mask them. The command
    // itself keeps the real text, since playing it needs it.
    std::string Shown(int index) const;

private:
    void Changed();

    std::vector<std::string> m_commands;
    std::function<void()> m_changed;
};
