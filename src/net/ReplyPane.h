#pragma once

#include <cstdint>
#include <string>

// An output pane to which the connection echoes commands and reply lines in a colour: the console
// pane and the browser response pane. The GUI implements it with a text widget; the CLI prints; tests
// capture.
class ReplyPane
{
public:
    virtual ~ReplyPane() = default;
    // colour is a settings colour value 0x00BBGGRR; windowBuffer is the "windowbuffer" setting (0 for
    // the red failure lines). text is bytes as the server sent them and may hold several lines.
    virtual void Append(const std::string& text, uint32_t colour, int windowBuffer) = 0;
    virtual void Clear() = 0;
};
