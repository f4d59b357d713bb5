#include "daemons/CommandRunner.h"

#include "daemons/SiteChannel.h"

namespace sitekeep {

RunResult RunPlan(SiteChannel& channel, const CommandPlan& plan, const RunProgress& progress,
                  const RunAccepted& accepted)
{
    RunResult result;
    result.total = static_cast<int>(plan.commands.size());
    result.refusal = plan.refusal;
    if (plan.Refused())
        return result;
    for (const SiteCommand& command : plan.commands) {
        if (progress && !progress(result.sent, result.total, command)) {
            result.stopped = true;
            break;
        }
        if (!channel.Connected()) {
            result.connectionLost = true;
            break;
        }
        const bool ok = channel.Send(command.text, true);
        ++result.sent;
        if (ok) {
            ++result.accepted;
            if (accepted)
                accepted(command);
            continue;
        }
        result.rejected.push_back(command.shown + ": " + channel.Status());
        if (channel.Lost() || !channel.Connected()) {
            result.connectionLost = true;
            break;
        }
    }
    return result;
}

} // namespace sitekeep
