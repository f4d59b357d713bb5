#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;
class GLUserData;
class UserTable;

// One user query of a fetch, as a progress display shows it.
struct DetailsQuery
{
    std::string name;
    std::string shown; // the name again: what the progress line says
};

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

// Queries the details of names one user after another (unrecorded, unseen), each refreshing its row of
// the active table. progress is called before each query with its place (0-based) and the number of
// names, and stops the fetch by returning false; answered is called after each query that refreshed a
// row, with that row. A lost connection ends the fetch.
DetailsFetchResult FetchUserDetails(SiteChannel& channel, GLUserData& users, const std::vector<std::string>& names,
                                    const std::function<bool(int index, int total, const DetailsQuery& next)>& progress,
                                    const std::function<void(int row)>& answered);

} // namespace sitekeep
