#include "daemons/QueryRun.h"

#include "daemons/SiteChannel.h"

#include <algorithm>

namespace sitekeep {

namespace {

bool Proceed(const QuerySteps& steps, int index)
{
    return !steps.proceed || steps.proceed(index);
}

void Awaiting(const QuerySteps& steps, int index)
{
    if (steps.awaiting)
        steps.awaiting(index);
}

void Replied(const QuerySteps& steps, int index, bool accepted)
{
    if (steps.replied)
        steps.replied(index, accepted);
}

QueryRunResult OneAtATime(SiteChannel& channel, const std::vector<std::string>& commands, bool shown,
                          const QuerySteps& steps)
{
    QueryRunResult result;
    result.total = static_cast<int>(commands.size());
    for (int i = 0; i < result.total; ++i) {
        if (!Proceed(steps, i)) {
            result.stopped = true;
            break;
        }
        if (!channel.Connected()) {
            result.connectionLost = true;
            break;
        }
        Awaiting(steps, i);
        const bool accepted = channel.Send(commands[static_cast<size_t>(i)], shown);
        ++result.asked;
        Replied(steps, i, accepted);
        if (!channel.Connected()) {
            result.connectionLost = true;
            break;
        }
    }
    return result;
}

} // namespace

QueryRunResult RunQueries(SiteChannel& channel, const std::vector<std::string>& commands, bool shown,
                          const QuerySteps& steps)
{
    if (commands.size() < 2 || !channel.BeginQueries())
        return OneAtATime(channel, commands, shown, steps);
    QueryRunResult result;
    result.total = static_cast<int>(commands.size());
    int written = 0; // queries out, whether or not they could be written
    bool ended = false;
    // Written before the stop could be asked: a loss before anything went is the same as one at a time.
    for (int next = 0; next < result.total; ++next) {
        // Out as far as the window allows; the stop is asked before each.
        while (!ended && written < result.total && written - next < std::max(1, channel.QueryWindow())) {
            if (!Proceed(steps, written)) {
                result.stopped = true;
                ended = true;
                break;
            }
            if (!channel.Connected()) {
                result.connectionLost = true;
                ended = true;
                break;
            }
            channel.WriteQuery(commands[static_cast<size_t>(written)], shown);
            ++written;
        }
        if (next == written)
            break; // stopped or lost before this one went
        Awaiting(steps, next);
        const bool accepted = channel.ReadQueryReply();
        ++result.asked;
        Replied(steps, next, accepted);
        if (!channel.Connected()) {
            // The replies of the queries written after this one never come.
            result.connectionLost = true;
            result.stopped = false;
            for (int rest = next + 1; rest < written; ++rest)
                channel.ReadQueryReply();
            break;
        }
    }
    channel.EndQueries();
    return result;
}

} // namespace sitekeep
