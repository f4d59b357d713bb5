#pragma once

#include "cli/CliArgs.h"
#include "cli/CliOutput.h"
#include "cli/StreamPane.h"
#include "daemons/Daemon.h"
#include "daemons/FtpSiteChannel.h"
#include "net/FtpControl.h"
#include "store/SiteEntry.h"

#include <ostream>
#include <string>
#include <vector>

class CliContext;
struct AppSettings;

// One logon to a site for one command. Data commands print only their data: what the connection
// would echo is dropped, and failures go to standard error. Commands that change something echo their
// commands and replies as "run" does.
class DaemonSession
{
public:
    DaemonSession(CliContext& ctx, bool echo);

    // Finds the site, checks that its daemon is one of daemons (a usage error that says so otherwise)
    // and logs on. 0 when logged on, else the exit status. The command has read its server options
    // (ReadServerOptions).
    int Open(const std::string& siteName, const std::vector<sitekeep::Daemon>& daemons);
    // Ends the command after a step that gave nothing: says why and logs off. The exit status is 2
    // when the connection was lost or the time ran out, else 1.
    int Fail(const std::string& what);
    int Close(int status);

    const SiteEntry& Site() const { return m_site; }
    sitekeep::Daemon Daemon() const;
    const AppSettings& Settings();

    FtpControl ftp;
    sitekeep::FtpSiteChannel channel{ftp};

private:
    CliContext& m_ctx;
    std::ostream m_dropped{nullptr};
    StreamPane m_pane;
    SiteEntry m_site;
};

// The daemons a command works on.
const std::vector<sitekeep::Daemon>& GlftpdOnly();
const std::vector<sitekeep::Daemon>& WithUserPages();
const std::vector<sitekeep::Daemon>& AnyDaemon();

// What the reading commands share: their options (with those of every command that talks to a
// server), count positional arguments (SITE first), and the logon.
struct Reading
{
    static const CliArgs::Grammar kFormatOnly;

    // more: the last positional argument may be repeated (count is then the least number).
    Reading(CliContext& ctx, const std::vector<std::string>& args, size_t count, const char* missing,
            const CliArgs::Grammar& grammar = kFormatOnly, bool more = false);

    const std::string& Argument(size_t index) const { return parsed.Positional()[index]; }
    // 0 when logged on to a site of one of daemons, else the exit status.
    int Open(const std::vector<sitekeep::Daemon>& daemons);

    CliArgs parsed;
    CliOutput::Format format;
    DaemonSession session;
};
