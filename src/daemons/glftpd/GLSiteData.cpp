#include "daemons/glftpd/GLSiteData.h"

#include "daemons/SiteChannel.h"

namespace sitekeep {

GLSiteData::GLSiteData(SiteChannel& channel, std::string swhoCommand, std::string usersCommand)
    : m_channel(channel), m_swhoCommand(std::move(swhoCommand)), m_usersCommand(std::move(usersCommand))
{
}

std::optional<int64_t> GLSiteData::Statistics(const StatisticsKind& kind, const std::string& entries,
                                              const std::string& filter)
{
    if (!m_channel.Connected() || !m_channel.Send(StatisticsCommand(kind, entries, filter), true))
        return std::nullopt;
    return SumStatistics(m_channel.Reply(), kind.column);
}

std::optional<std::vector<OnlineUser>> GLSiteData::Online()
{
    if (!m_channel.Connected())
        return std::nullopt;
    m_channel.Send(m_swhoCommand, false);
    return ParseOnlineList(m_channel.Reply());
}

std::optional<GroupCreditsResult> GLSiteData::GroupCredits(const std::vector<std::string>& groups)
{
    if (!m_channel.Connected())
        return std::nullopt;
    m_channel.Send(m_usersCommand, false);
    return ComputeGroupCredits(m_channel.Reply(), groups);
}

} // namespace sitekeep
