/*
 * Writes each piece at once and flushes, failures to the error stream.
 */
#include "cli/StreamPane.h"

#include "cli/CliOutput.h"

void StreamPane::Append(const std::string& text, PaneRole role)
{
    std::ostream& to = role == PaneRole::Failure ? m_err : m_out;
    to << CliOutput::TerminalText(text);
    to.flush();
}
