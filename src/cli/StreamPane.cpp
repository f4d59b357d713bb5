#include "cli/StreamPane.h"

#include "net/FtpConnection.h"

void StreamPane::Append(const std::string& text, uint32_t colour, int windowBuffer)
{
    // Failure lines are the only ones appended with a window buffer of 0, always in red.
    std::ostream& to = (colour == FtpConnection::kRed && windowBuffer == 0) ? m_err : m_out;
    to << text;
    to.flush();
}
