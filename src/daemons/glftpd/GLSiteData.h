#pragma once

#include "daemons/glftpd/GroupCredits.h"
#include "daemons/glftpd/OnlineList.h"
#include "daemons/glftpd/SiteStatistics.h"

#include <optional>
#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;

// The three things the glFTPD site page reads from the server: the sum of a statistics list, the
// users online and the credits per group.
class GLSiteData
{
public:
    // swhoCommand and usersCommand are the "swhocommand" and "userscommand" settings.
    GLSiteData(SiteChannel& channel, std::string swhoCommand, std::string usersCommand);

    // Sends the statistics command of a button (shown, as the page's own commands are) and sums its
    // reply in megabytes. Nothing when not connected or the reply was not 2xx.
    std::optional<int64_t> Statistics(const StatisticsKind& kind, const std::string& entries,
                                      const std::string& filter);
    // The sessions of the who command (unrecorded, unseen); nothing without its table.
    std::optional<std::vector<OnlineUser>> Online();
    // Credits per group from the users listing (unrecorded, unseen); nothing when not connected or
    // without the listing.
    std::optional<GroupCreditsResult> GroupCredits(const std::vector<std::string>& groups);

private:
    SiteChannel& m_channel;
    std::string m_swhoCommand;
    std::string m_usersCommand;
};

} // namespace sitekeep
