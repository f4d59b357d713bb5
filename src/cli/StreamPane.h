#pragma once

#include "net/ReplyPane.h"

#include <ostream>

// The CLI's reply pane: echoed commands and reply lines go to one stream as they arrive, the
// failure lines to standard error, each with its control characters made visible (CliOutput::TerminalText).
class StreamPane : public ReplyPane
{
public:
    StreamPane(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}
    void Append(const std::string& text, PaneRole role) override;
    void Clear() override {}

private:
    std::ostream& m_out;
    std::ostream& m_err;
};
