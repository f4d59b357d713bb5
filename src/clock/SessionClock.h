#pragma once

#include "clock/ElapsedCounter.h"
#include "net/SessionObserver.h"

// The online and idle stopwatches of the control connection: seconds since the logon and seconds since
// the last command written. The connection reports its logon, its commands and its end; the title and
// the info field read the two counters.
class SessionClock : public SessionObserver
{
public:
    // Both to 0 and running.
    void LoggedOn() override;
    // The idle stopwatch back to 0.
    void CommandWritten() override;
    // Both stopped at 0.
    void Ended() override;

    ElapsedCounter m_onlineTime{ElapsedCounter::Kind::Stopwatch};
    ElapsedCounter m_idleTime{ElapsedCounter::Kind::Stopwatch};
};
