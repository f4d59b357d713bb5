/*
 * Reads three views of the site over the shared channel, each as one command followed by one
 * parsed reply: a summed statistics list, the who list and the credits per group. Nothing is
 * cached, so every call sends again. When the channel is not connected, each method returns an
 * empty optional without sending.
 */
#include "daemons/glftpd/GLSiteData.h"

#include "daemons/SiteChannel.h"

#include <limits>

namespace sitekeep {

GLSiteData::GLSiteData(SiteChannel& channel, std::string swhoCommand, std::string usersCommand)
    : m_channel(channel), m_swhoCommand(std::move(swhoCommand)), m_usersCommand(std::move(usersCommand))
{
}

std::optional<int64_t> GLSiteData::Statistics(const StatisticsKind& kind, const std::string& entries,
                                              const std::string& filter)
{
    // The && skips the send when disconnected. A false from Send also gives nothing; only this
    // method checks Send's result.
    if (!m_channel.Connected() || !m_channel.Send(StatisticsCommand(kind, entries, filter), true))
        return std::nullopt;
    return ReadStatisticsSum(m_channel.Reply(), kind.column);
}

std::optional<int64_t> PeriodStatistics::Traffic() const
{
    if (!download || !upload)
        return std::nullopt;
    // When either side is missing, there is no total. A sum past INT64_MAX saturates there instead
    // of overflowing.
    return *download > std::numeric_limits<int64_t>::max() - *upload ? std::numeric_limits<int64_t>::max()
                                                                     : *download + *upload;
}

std::array<PeriodStatistics, 4> GLSiteData::PeriodSummary(const std::string& entries)
{
    static constexpr std::array<std::array<const char*, 2>, 4> kWords = {
        {{"DAYDN", "DAYUP"}, {"WKDN", "WKUP"}, {"MONTHDN", "MONTHUP"}, {"ALDN", "ALUP"}}};
    std::array<PeriodStatistics, 4> periods;
    // A dropped connection stops the loop, and the later periods keep empty download and upload
    // values. When connected throughout, this sends eight commands: day, week, month and all-time,
    // each as download then upload.
    for (size_t i = 0; i < kWords.size() && m_channel.Connected(); ++i) {
        periods[i].download = Statistics(*FindStatisticsKind(kWords[i][0]), entries, {});
        periods[i].upload = Statistics(*FindStatisticsKind(kWords[i][1]), entries, {});
    }
    return periods;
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
