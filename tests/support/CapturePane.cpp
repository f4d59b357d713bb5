/*
 * Records every Append as a text and role pair, in call order. Clear empties the record and counts
 * its calls in m_clears. Both Text overloads join the recorded texts in order: all of them, or one
 * role's only.
 */
#include "support/CapturePane.h"

namespace sitekeep::test {

void CapturePane::Append(const std::string& text, PaneRole role)
{
    m_entries.push_back({text, role});
}

void CapturePane::Clear()
{
    m_entries.clear();
    ++m_clears;
}

std::string CapturePane::Text() const
{
    std::string text;
    for (const Entry& entry : m_entries)
        text += entry.text;
    return text;
}

std::string CapturePane::Text(PaneRole role) const
{
    std::string text;
    for (const Entry& entry : m_entries)
        if (entry.role == role)
            text += entry.text;
    return text;
}

} // namespace sitekeep::test
