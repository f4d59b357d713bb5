#pragma once

#include <string>

namespace sitekeep::test {

// Sets TZ to a POSIX zone string for the guard's lifetime and restores the previous zone afterwards.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char* zone);
    ~ZoneGuard();
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace sitekeep::test
