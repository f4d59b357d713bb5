#include "daemons/FtpSiteChannel.h"

#include "net/CommandText.h"
#include "net/FtpControl.h"

namespace sitekeep {

bool FtpSiteChannel::Connected() const
{
    return m_ftp.m_connected;
}

bool FtpSiteChannel::Send(const std::string& command, bool shown)
{
    // A command that is refused, or that waits behind a running one, leaves the earlier reply in
    // place; a lost connection leaves the part that came.
    const bool sendable = m_ftp.m_connected && !m_ftp.IsBusy() && !SendRefusal(NormaliseSiteCommand(command));
    const bool accepted =
        shown ? m_ftp.SendSiteCommand(command, true, false) : m_ftp.SendSiteCommandUnrecorded(command, false, false);
    m_replied = sendable && m_ftp.m_connected;
    return accepted;
}

bool FtpSiteChannel::BeginQueries()
{
    return m_ftp.BeginQueryRun();
}

int FtpSiteChannel::QueryWindow() const
{
    return m_ftp.QueryWindow();
}

bool FtpSiteChannel::WriteQuery(const std::string& command, bool shown)
{
    return m_ftp.PostSiteQuery(command, shown);
}

bool FtpSiteChannel::ReadQueryReply()
{
    const FtpControl::QueryReply reply = m_ftp.ReadQueryReply();
    m_replied = reply != FtpControl::QueryReply::None;
    return reply == FtpControl::QueryReply::Accepted;
}

void FtpSiteChannel::EndQueries()
{
    m_ftp.EndQueryRun();
}

const std::string& FtpSiteChannel::Reply() const
{
    static const std::string kNone;
    return m_replied ? m_ftp.m_reply : kNone;
}

const std::string& FtpSiteChannel::Status() const
{
    return m_ftp.m_status;
}

} // namespace sitekeep
