#pragma once

#include <string>

// What a line in an output pane is: a command the program sent, a line the server replied, or a
// failure the program reports (shown in red). The pane decides how each looks.
enum class PaneRole
{
    Command,
    Reply,
    Failure
};

// An output pane to which the connection echoes commands and reply lines: the console pane and the
// browser response pane. The GUI implements it with a text widget that maps each role to a colour of
// the settings; the CLI prints; tests capture.
class ReplyPane
{
public:
    virtual ~ReplyPane() = default;
    // text is bytes as the server sent them and may hold several lines.
    virtual void Append(const std::string& text, PaneRole role) = 0;
    virtual void Clear() = 0;
};
