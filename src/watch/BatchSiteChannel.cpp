#include "watch/BatchSiteChannel.h"

#include "net/CommandText.h"
#include "net/FtpBatchControl.h"

namespace sitekeep {

bool BatchSiteChannel::Connected() const
{
    return m_ftp.m_connected;
}

bool BatchSiteChannel::Send(const std::string& command, bool shown)
{
    // As the control connection's channel: a refused command leaves no reply to read, a lost
    // connection none either.
    const bool sendable = m_ftp.m_connected && !m_ftp.IsBusy() && !SendRefusal(NormaliseSiteCommand(command));
    const bool accepted = m_ftp.SendSiteCommand(command, shown, false);
    m_replied = sendable && m_ftp.m_connected;
    return accepted;
}

const std::string& BatchSiteChannel::Reply() const
{
    static const std::string kNone;
    return m_replied ? m_ftp.m_reply : kNone;
}

const std::string& BatchSiteChannel::Status() const
{
    return m_ftp.m_status;
}

} // namespace sitekeep
