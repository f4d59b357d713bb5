/*
 * Returns the stored wait and doubles it, capped: 1, 2, 4, 8, 16, 32, 60, 60 s.
 */
#include "watch/RetryBackoff.h"

#include <algorithm>

namespace sitekeep {

std::chrono::seconds RetryBackoff::Next()
{
    const std::chrono::seconds wait = m_next;
    m_next = std::min(m_next * 2, kLongest);
    return wait;
}

} // namespace sitekeep
