#pragma once

#include "daemons/QueryRun.h"
#include "daemons/glftpd/GLUserRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;
class GLUserData;
class UserTable;

// What became of a fetch of user details.
struct DetailsFetchResult
{
    int total = 0;    // users to query
    int queried = 0;  // queries sent (a stop or a lost connection leaves the rest)
    int answered = 0; // of those, answered with the user's record
    bool stopped = false;
    bool connectionLost = false;
    std::vector<std::string> unanswered; // users whose query gave no record
};

// "Details of 3 of 3 users read.", or what was stopped, lost or not answered, for a status line.
std::string RunSummary(const DetailsFetchResult& result);

// The active users whose details a fetch queries, in table order: every one (all), or those not
// queried since the last listing.
std::vector<std::string> UsersToQuery(const UserTable& active, bool all);

// Queries the records of names (unrecorded, unseen), pipelined where the channel allows (RunQueries),
// each refreshing the details of the user's active row. progress follows the queries; answered is
// called for each reply that held the user's record, in the order of names, with the name's place, the
// user's active row (-1 when it has none) and the record. A lost connection ends the fetch.
DetailsFetchResult
QueryUserRecords(SiteChannel& channel, GLUserData& users, const std::vector<std::string>& names,
                 const QueryProgress& progress,
                 const std::function<void(int index, int row, const GLUserRecord& record)>& answered);

// QueryUserRecords for the extended list: answered with the active row of each user whose details
// were refreshed.
DetailsFetchResult FetchUserDetails(SiteChannel& channel, GLUserData& users, const std::vector<std::string>& names,
                                    const QueryProgress& progress, const std::function<void(int row)>& answered);

} // namespace sitekeep
