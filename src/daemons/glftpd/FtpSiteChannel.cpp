/*
 * Adapts the FTP control connection to SiteChannel. It sends through the recorded or the
 * unrecorded site-command path, and it reads reply and status from the connection's fields.
 */
#include "daemons/glftpd/FtpSiteChannel.h"

#include "net/FtpControl.h"

namespace sitekeep {

namespace {

constexpr const char* kNetworkError = "Network error";

} // namespace

bool FtpSiteChannel::Connected() const
{
    return m_ftp.m_connected && !m_lost;
}

bool FtpSiteChannel::Send(const std::string& command, bool shown)
{
    const bool accepted =
        shown ? m_ftp.SendSiteCommand(command, true, false) : m_ftp.SendSiteCommandUnrecorded(command, false, false);
    // Once a send fails with a network error, m_lost stays set, so Connected reports false even
    // while the connection's own flag is still set.
    if (!accepted && m_ftp.m_status == kNetworkError)
        m_lost = true;
    return accepted;
}

const std::string& FtpSiteChannel::Reply() const
{
    return m_ftp.m_reply;
}

const std::string& FtpSiteChannel::Status() const
{
    return m_ftp.m_status;
}

} // namespace sitekeep
