#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;

// How a run of queries went.
struct QueryRunResult
{
    int total = 0;
    int asked = 0; // queries whose reply was awaited (a stop or a lost connection leaves the rest)
    bool stopped = false;
    bool connectionLost = false;
};

// The caller's part in a run of queries. Stop is asked before a query goes out, progress is shown
// for the query whose reply is awaited: one at a time the two come together, pipelined the stop is
// asked up to a window ahead, so a stop leaves the queries already out to be answered.
struct QuerySteps
{
    // Before query index goes out; false stops the run there. May be empty.
    std::function<bool(int index)> proceed;
    // Before the reply of query index is awaited: the query that progress shows. May be empty.
    std::function<void(int index)> awaiting;
    // After the reply of query index: the channel's Reply() and Status() hold it; accepted for a 2xx
    // reply. May be empty.
    std::function<void(int index, bool accepted)> replied;
};

// Progress of a run of queries as a display follows it: proceed is asked before each query goes out
// (false stops there), show tells the query whose reply is awaited (its place from 0, the number of
// queries and its shown text). Either may be empty.
struct QueryProgress
{
    std::function<bool(int index)> proceed;
    std::function<void(int index, int total, const std::string& shown)> show;
};

// Sends independent read-only queries and hands each reply on in order. A channel that pipelines
// writes up to its window of queries before reading their replies (FTP replies come in the order of
// the commands); any other channel sends one at a time. Either way the steps see the same: proceed,
// awaiting and replied for the same queries in the same order, the same stop and the same lost
// connection (the run ends after the reply that found the connection gone; queries written beyond
// it count as not asked). shown: the queries and their replies go to the console pane and the
// recorder, as the pages' own commands do. Never for commands that change anything: a rejected one
// must be able to stop the commands after it before they go.
QueryRunResult RunQueries(SiteChannel& channel, const std::vector<std::string>& commands, bool shown,
                          const QuerySteps& steps);

} // namespace sitekeep
