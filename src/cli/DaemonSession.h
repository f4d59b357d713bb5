#pragma once

#include "cli/CliArgs.h"
#include "cli/CliOutput.h"
#include "cli/StreamPane.h"
#include "daemons/Daemon.h"
#include "daemons/FtpSiteChannel.h"
#include "net/FtpControl.h"
#include "store/SiteEntry.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CliContext;
struct AppSettings;

namespace sitekeep::tls {
class CertificateTrust;
} // namespace sitekeep::tls

// One logon to a site for one command. Data commands print only their data: what the connection
// would echo is dropped, and failures go to standard error. Commands that change something echo their
// commands and replies as "run" does.
class DaemonSession
{
public:
    DaemonSession(CliContext& ctx, bool echo);
    // A session among several at once, on a worker of its own: no echo, failures on err, and a
    // certificate trust of its own (read from the configuration directory, without a prompt).
    DaemonSession(CliContext& ctx, std::ostream& err);
    ~DaemonSession();

    // Finds the site, checks that its daemon is one of daemons (a usage error that says so otherwise)
    // and logs on. 0 when logged on, else the exit status. The command has read its server options
    // (ReadServerOptions).
    int Open(const std::string& siteName, const std::vector<sitekeep::Daemon>& daemons);
    // Logs on to a site that was found and checked before.
    int Open(const SiteEntry& site);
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
    std::ostream& m_err;
    StreamPane m_pane;
    std::unique_ptr<sitekeep::tls::CertificateTrust> m_trust; // a worker's own; else the context's
    SiteEntry m_site;
};

// The daemons a command works on.
const std::vector<sitekeep::Daemon>& GlftpdOnly();
const std::vector<sitekeep::Daemon>& WithUserPages();
const std::vector<sitekeep::Daemon>& AnyDaemon();

// What one site gave a reading command: a table or a record; or, when status is not 0, nothing but
// the failure that the session said.
struct ReadingResult
{
    static ReadingResult Table(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows);
    static ReadingResult Record(CliOutput::Fields fields, CliOutput::Lists lists = {});
    static ReadingResult Failure(int status);

    int status = 0;
    bool record = false;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    CliOutput::Fields fields;
    CliOutput::Lists lists;
    // With a result: lines for standard error (names that had no record), and the exit status they
    // leave once the result is printed.
    std::vector<std::string> warnings;
    int warningStatus = 0;
};

// What the reading commands share: their options (with those of every command that talks to a
// server, and the choice of sites), the positional arguments (SITE first, unless the sites are
// chosen with --site, --all or --sites-file), and the run on one site or on several at once.
struct Reading
{
    static const CliArgs::Grammar kFormatOnly;

    // count is the number of positional arguments with SITE; more: the last may be repeated (count is
    // then the least number).
    Reading(CliContext& ctx, const std::vector<std::string>& args, size_t count, const char* missing,
            const CliArgs::Grammar& grammar = kFormatOnly, bool more = false);

    // The argument at index after SITE.
    const std::string& Argument(size_t index) const { return parsed.Positional()[index + (several ? 0 : 1)]; }
    // Every argument after SITE.
    std::vector<std::string> Arguments() const;

    using Query = ReadingResult (*)(Reading& r, DaemonSession& session);
    // Logs on to the site, or to each chosen site (up to --parallel at once), runs the query there
    // and prints what it gave: for several sites the table with a first column "site", the record
    // with "site" before each line, and in JSON one object per site. A site that failed is said in
    // its place; the exit status is the worst of the sites'.
    int Run(const std::vector<sitekeep::Daemon>& daemons, Query query);

    CliContext& ctx;
    CliArgs parsed;
    CliOutput::Format format;
    bool several;

private:
    int RunOne(const std::vector<sitekeep::Daemon>& daemons, Query query);
    int RunSeveral(const std::vector<sitekeep::Daemon>& daemons, Query query);
};
