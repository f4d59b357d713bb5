#include "daemons/FtpSiteChannel.h"

#include "net/FtpControl.h"

namespace sitekeep {

bool FtpSiteChannel::Connected() const
{
    return m_ftp.m_connected;
}

bool FtpSiteChannel::Send(const std::string& command, bool shown)
{
    const bool accepted =
        shown ? m_ftp.SendSiteCommand(command, true, false) : m_ftp.SendSiteCommandUnrecorded(command, false, false);
    // A reply that could not be read, a write that failed or a connection that is gone.
    m_lost = !accepted && (m_ftp.m_status == FtpConnection::kNetworkError || !m_ftp.m_connected);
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
