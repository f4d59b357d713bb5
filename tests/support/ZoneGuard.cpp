/*
 * Overrides TZ for a scope and records whether it was set so the destructor can restore or unset
 * it; tzset applies each change.
 */
#include "support/ZoneGuard.h"

#include <cstdlib>
#include <ctime>

namespace sitekeep::test {

ZoneGuard::ZoneGuard(const char* zone)
{
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (old)
        m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ZoneGuard::~ZoneGuard()
{
    if (m_had)
        ::setenv("TZ", m_old.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace sitekeep::test
