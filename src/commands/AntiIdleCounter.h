#pragma once

#include <string>

// The main window's anti-idle countdown: one tick per second while connected to a site with anti-idle
// on. Some daemons drop a control connection that stays quiet for a few minutes; the command keeps it.
class AntiIdleCounter
{
public:
    // Counts one second. When the count passes interval it starts again at 0, and the result tells
    // whether the command is due (never for an empty command).
    bool Tick(int interval, const std::string& command);
    void Reset() { m_count = 0; }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};
