#include "daemons/glftpd/UserDetailsFetch.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserTable.h"

namespace sitekeep {

std::string RunSummary(const DetailsFetchResult& result)
{
    const std::string counts = std::to_string(result.answered) + " of " + std::to_string(result.total);
    const std::string unsent = std::to_string(result.total - result.queried) + " not queried.";
    std::string text;
    if (result.connectionLost)
        text = "Connection lost: details of " + counts + " users read, " + unsent;
    else if (result.stopped)
        text = "Stopped: details of " + counts + " users read, " + unsent;
    else
        text = "Details of " + counts + (result.total == 1 ? " user read." : " users read.");
    if (!result.unanswered.empty())
        text += " No record for " + result.unanswered.front() + (result.unanswered.size() > 1 ? " (and more)" : "");
    return text;
}

std::vector<std::string> UsersToQuery(const UserTable& active, bool all)
{
    std::vector<std::string> names;
    for (int i = 0; i < active.Count(); ++i) {
        if (all || !active.Details(i).loaded)
            names.push_back(active.Row(i).name);
    }
    return names;
}

DetailsFetchResult FetchUserDetails(SiteChannel& channel, GLUserData& users, const std::vector<std::string>& names,
                                    const std::function<bool(int index, int total, const DetailsQuery& next)>& progress,
                                    const std::function<void(int row)>& answered)
{
    DetailsFetchResult result;
    result.total = static_cast<int>(names.size());
    for (const std::string& name : names) {
        if (progress && !progress(result.queried, result.total, DetailsQuery{name, name})) {
            result.stopped = true;
            break;
        }
        const int row = users.QueryUserDetails(name);
        ++result.queried;
        if (row >= 0) {
            ++result.answered;
            if (answered)
                answered(row);
        } else {
            result.unanswered.push_back(name);
        }
        if (!channel.Connected()) {
            result.connectionLost = true;
            break;
        }
    }
    return result;
}

} // namespace sitekeep
