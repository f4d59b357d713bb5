/*
 * Drives both stopwatches from session events; Ended stops them before zeroing so a worker cannot
 * add a second afterwards.
 */
#include "clock/SessionClock.h"

void SessionClock::LoggedOn()
{
    m_idleTime.Set(0);
    m_onlineTime.Set(0);
    m_idleTime.Start();
    m_onlineTime.Start();
}

void SessionClock::CommandWritten()
{
    m_idleTime.Set(0);
}

void SessionClock::Ended()
{
    m_onlineTime.Stop();
    m_idleTime.Stop();
    m_onlineTime.Set(0);
    m_idleTime.Set(0);
}
