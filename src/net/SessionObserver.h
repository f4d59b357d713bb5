#pragma once

// Who follows the session of the control connection: its logon, every command written, and its end
// (a disconnect or a lost connection). The online and idle stopwatches are kept this way.
class SessionObserver
{
public:
    virtual ~SessionObserver() = default;
    virtual void LoggedOn() = 0;
    virtual void CommandWritten() = 0;
    virtual void Ended() = 0;
};
