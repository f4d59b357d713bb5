#include "cli/DaemonSession.h"

#include "cli/CliContext.h"

#include <algorithm>

using namespace sitekeep;

namespace {

// "a glFTPD site", "a glFTPD, RaidenFTPD or IOFTPD site".
std::string Needed(const std::vector<sitekeep::Daemon>& daemons)
{
    std::string names;
    for (size_t i = 0; i < daemons.size(); ++i) {
        if (i > 0)
            names += i + 1 == daemons.size() ? " or " : ", ";
        names += DaemonName(daemons[i]);
    }
    return "a " + names + " site";
}

} // namespace

DaemonSession::DaemonSession(CliContext& ctx, bool echo) : m_ctx(ctx), m_pane(echo ? ctx.Out() : m_dropped, ctx.Err())
{
}

int DaemonSession::Open(const std::string& siteName, const std::vector<sitekeep::Daemon>& daemons)
{
    m_ctx.Open();
    m_site = m_ctx.FindSite(siteName);
    if (std::find(daemons.begin(), daemons.end(), Daemon()) == daemons.end())
        throw UsageError("'" + m_site.name + "' is a " + (m_site.ftpd.empty() ? "site" : m_site.ftpd + " site") +
                         ": this command needs " + Needed(daemons));
    ftp.SetConsolePane(&m_pane);
    m_ctx.Prepare(ftp);
    return ftp.Connect(m_site) ? kExitOk : m_ctx.LogOnFailed(m_site, ftp);
}

int DaemonSession::Fail(const std::string& what)
{
    const int status = m_ctx.Failed(ftp, m_site.name + ": " + what);
    return Close(status);
}

int DaemonSession::Close(int status)
{
    ftp.Disconnect();
    return status;
}

sitekeep::Daemon DaemonSession::Daemon() const
{
    return DaemonFromName(m_site.ftpd);
}

const AppSettings& DaemonSession::Settings()
{
    return m_ctx.Settings();
}

const std::vector<sitekeep::Daemon>& GlftpdOnly()
{
    static const std::vector<sitekeep::Daemon> daemons = {sitekeep::Daemon::GlFtpd};
    return daemons;
}

const std::vector<sitekeep::Daemon>& WithUserPages()
{
    static const std::vector<sitekeep::Daemon> daemons = {sitekeep::Daemon::GlFtpd, sitekeep::Daemon::RaidenFtpd,
                                                          sitekeep::Daemon::IoFtpd};
    return daemons;
}

const std::vector<sitekeep::Daemon>& AnyDaemon()
{
    static const std::vector<sitekeep::Daemon> daemons = {sitekeep::Daemon::GlFtpd, sitekeep::Daemon::RaidenFtpd,
                                                          sitekeep::Daemon::IoFtpd, sitekeep::Daemon::G6};
    return daemons;
}

const CliArgs::Grammar Reading::kFormatOnly{{}, {"--format"}, {}};

Reading::Reading(CliContext& ctx, const std::vector<std::string>& args, size_t count, const char* missing,
                 const CliArgs::Grammar& grammar, bool more)
    : parsed(args, CliContext::ServerGrammar(grammar)), format(CliOutput::ParseFormat(parsed.Value("--format"))),
      session(ctx, false)
{
    ctx.ReadServerOptions(parsed);
    if (parsed.Positional().size() < count)
        throw UsageError(missing);
    if (!more && parsed.Positional().size() > count)
        throw UsageError("unexpected argument '" + parsed.Positional()[count] + "'");
}

int Reading::Open(const std::vector<sitekeep::Daemon>& daemons)
{
    return session.Open(Argument(0), daemons);
}
