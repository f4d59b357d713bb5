/*
 * Ties one FTP logon to a command's context. A constructor chooses where echoed traffic and
 * failures go and which certificate trust applies; Open finds and checks the site, then prepares
 * the connection and logs on; Fail and Close end the session by disconnecting. A session built for
 * a worker owns a CertificateTrust made from the store's directory and passes it to Prepare and to
 * the failure reports, while the other session uses the context's trust. The three lists at the
 * end are the daemon sets that commands accept.
 */
#include "cli/DaemonSession.h"

#include "cli/CliContext.h"
#include "cli/SiteSelection.h"
#include "tls/CertificateTrust.h"

#include <algorithm>

using namespace sitekeep;

DaemonSession::DaemonSession(CliContext& ctx, bool echo)
    : m_ctx(ctx), m_err(ctx.Err()), m_pane(echo ? ctx.Out() : m_dropped, ctx.Err())
{
}

DaemonSession::DaemonSession(CliContext& ctx, std::ostream& err)
    : m_ctx(ctx), m_err(err), m_pane(m_dropped, err),
      m_trust(std::make_unique<tls::CertificateTrust>(ctx.Store().Directory()))
{
}

DaemonSession::~DaemonSession() = default;

int DaemonSession::Open(const std::string& siteName, const std::vector<sitekeep::Daemon>& daemons)
{
    // The settings and the site store must be loaded before the site can be looked up.
    m_ctx.Open();
    m_site = m_ctx.FindSite(siteName);
    // Daemon() reads the m_site just assigned; a site whose daemon is not listed is a usage error,
    // called a plain "site" when its ftpd is empty.
    if (std::find(daemons.begin(), daemons.end(), Daemon()) == daemons.end())
        throw UsageError("'" + m_site.name + "' is a " + (m_site.ftpd.empty() ? "site" : m_site.ftpd + " site") +
                         ": this command needs " + SiteSelection::Needed(daemons));
    // One site, on the main thread: its password may come from the keyring here. Several sites have
    // theirs resolved before their workers start.
    return Open(m_ctx.WithPassword(m_site));
}

int DaemonSession::Open(const SiteEntry& site)
{
    m_site = site;
    // The pane is set before Prepare and Connect, so the logon's own commands and replies already
    // go through it.
    ftp.SetConsolePane(&m_pane);
    if (m_trust)
        m_ctx.Prepare(ftp, m_trust.get());
    else
        m_ctx.Prepare(ftp);
    if (ftp.Connect(m_site))
        return kExitOk;
    // A worker's session reports on its own stream with its own trust; the other uses the
    // context's err and trust.
    return m_trust ? m_ctx.LogOnFailed(m_site, ftp, m_err, m_trust.get()) : m_ctx.LogOnFailed(m_site, ftp);
}

int DaemonSession::Fail(const std::string& what)
{
    // The site name prefixes what, so among several sites each failure line says which site it
    // was.
    const int status = m_ctx.Failed(ftp, m_site.name + ": " + what, m_err);
    return Close(status);
}

int DaemonSession::Close(int status)
{
    // Every ending, including a failure, disconnects; the status is passed through unchanged.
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
