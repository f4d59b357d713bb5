#pragma once

#include <string>

namespace sitekeep {

// What a daemon's data objects need of the control connection: one SITE command at a time with its
// whole reply. The program's adapter sends through the control connection, which puts "SITE " in
// front; tests script the replies.
class SiteChannel
{
public:
    virtual ~SiteChannel() = default;

    virtual bool Connected() const = 0;
    // Sends command (without "SITE ") and waits for the whole reply; true for a 2xx reply. shown: the
    // command and its reply go to the console pane and the recorder, as the pages' own commands do;
    // otherwise it is an internal query that nobody sees.
    virtual bool Send(const std::string& command, bool shown) = 0;
    // The whole reply to the last command, every line followed by one LF; empty when none came (the
    // command could not be sent, or the connection was lost before the reply's end), so a part of a
    // reply or the reply to an earlier command is never read as this one's.
    virtual const std::string& Reply() const = 0;
    // The last reply line, or what went wrong.
    virtual const std::string& Status() const = 0;

    // Pipelined queries (see RunQueries). BeginQueries starts a run in which read-only queries may be
    // written before the replies of the earlier ones are read; false when this channel sends one at a
    // time, and then none of the calls below is made. Within a run, QueryWindow says how many queries
    // may be waiting for their replies now (it may change as the run goes); WriteQuery writes one
    // (false when it could not go: its reply is then none); ReadQueryReply reads the reply of the oldest
    // query written, into Reply() and Status() as Send does, true for a 2xx reply. EndQueries ends the
    // run once every query written has been read.
    virtual bool BeginQueries() { return false; }
    virtual int QueryWindow() const { return 1; }
    virtual bool WriteQuery(const std::string& command, bool shown)
    {
        (void)command;
        (void)shown;
        return false;
    }
    virtual bool ReadQueryReply() { return false; }
    virtual void EndQueries() {}
};

// Why a query of channel found nothing to read: "Not connected.", or the server's last reply line.
inline std::string QueryFailure(const SiteChannel& channel)
{
    return channel.Connected() ? channel.Status() : std::string("Not connected.");
}

} // namespace sitekeep
