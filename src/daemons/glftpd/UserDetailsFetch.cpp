/*
 * Runs the per-user record queries that fill the details of the user list, and reports how they
 * went. UsersToQuery picks the names. QueryUserRecords turns each name into its query text, hands
 * the list to RunQueries, and in each reply callback lets GLUserData take the reply, counting
 * records and collecting names that gave none. FetchUserDetails moves users without an active row
 * from the answered count into the unanswered names. RunSummary turns the result into a status
 * line.
 */
#include "daemons/glftpd/UserDetailsFetch.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserTable.h"

namespace sitekeep {

std::string RunSummary(const DetailsFetchResult& result)
{
    const std::string counts = std::to_string(result.answered) + " of " + std::to_string(result.total);
    // total minus queried: a run of 10 names stopped after 4 queries reads "6 not queried."
    const std::string unsent = std::to_string(result.total - result.queried) + " not queried.";
    std::string text;
    if (result.connectionLost)
        text = "Connection lost: details of " + counts + " users read, " + unsent;
    else if (result.stopped)
        text = "Stopped: details of " + counts + " users read, " + unsent;
    else
        text = "Details of " + counts + (result.total == 1 ? " user read." : " users read.");
    // Only the first name without a record is shown; "(and more)" stands for the rest.
    if (!result.unanswered.empty())
        text += " No record for " + result.unanswered.front() + (result.unanswered.size() > 1 ? " (and more)" : "");
    return text;
}

std::vector<std::string> UsersToQuery(const UserTable& active, bool all)
{
    std::vector<std::string> names;
    for (int i = 0; i < active.Count(); ++i) {
        // Details gives an unloaded default when the table holds no details, so a fresh listing
        // queries every row even when all is false.
        if (all || !active.Details(i).loaded)
            names.push_back(active.Row(i).name);
    }
    return names;
}

DetailsFetchResult QueryUserRecords(SiteChannel& channel, GLUserData& users, const std::vector<std::string>& names,
                                    const QueryProgress& progress,
                                    const std::function<void(int index, int row, const GLUserRecord& record)>& answered)
{
    std::vector<std::string> queries;
    queries.reserve(names.size());
    for (const std::string& name : names)
        queries.push_back(users.UserQuery(name));
    DetailsFetchResult result;
    QuerySteps steps;
    steps.proceed = progress.proceed;
    if (progress.show) {
        // Both callbacks capture names, result and progress by reference; they are called only
        // inside RunQueries below, while those are alive.
        steps.awaiting = [&](int index) {
            progress.show(index, static_cast<int>(names.size()), names[static_cast<size_t>(index)]);
        };
    }
    steps.replied = [&](int index, bool) {
        const std::string& name = names[static_cast<size_t>(index)];
        // row starts at -1 and is handed to TakeUserReply, whose value is passed on to answered.
        int row = -1;
        const std::optional<GLUserRecord> record = users.TakeUserReply(name, channel.Reply(), row);
        if (!record) {
            result.unanswered.push_back(name);
            return;
        }
        ++result.answered;
        if (answered)
            answered(index, row, *record);
    };
    const QueryRunResult run = RunQueries(channel, queries, false, steps);
    result.total = run.total;
    result.queried = run.asked;
    result.stopped = run.stopped;
    result.connectionLost = run.connectionLost;
    return result;
}

DetailsFetchResult FetchUserDetails(SiteChannel& channel, GLUserData& users, const std::vector<std::string>& names,
                                    const QueryProgress& progress, const std::function<void(int row)>& answered)
{
    // A record for a user without an active row refreshes nothing: no answer for the list.
    std::vector<int> rowless;
    DetailsFetchResult result =
        QueryUserRecords(channel, users, names, progress, [&](int index, int row, const GLUserRecord&) {
            if (row < 0)
                rowless.push_back(index);
            else if (answered)
                answered(row);
        });
    // The rowless names were counted as answered above, so they are subtracted and listed as
    // unanswered after the names that gave no record. With 5 names, 4 records and 1 rowless,
    // answered is 3 and unanswered holds 2 names.
    result.answered -= static_cast<int>(rowless.size());
    for (int index : rowless)
        result.unanswered.push_back(names[static_cast<size_t>(index)]);
    return result;
}

} // namespace sitekeep
