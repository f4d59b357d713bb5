#include "cli/StreamPane.h"

void StreamPane::Append(const std::string& text, PaneRole role)
{
    std::ostream& to = role == PaneRole::Failure ? m_err : m_out;
    to << text;
    to.flush();
}
