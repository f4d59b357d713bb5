/*
 * Reports a due command every interval+1 calls: with interval 3, the fourth returns true.
 */
#include "commands/AntiIdleCounter.h"

bool AntiIdleCounter::Tick(int interval, const std::string& command)
{
    ++m_count;
    if (m_count <= interval)
        return false;
    m_count = 0;
    return !command.empty();
}
