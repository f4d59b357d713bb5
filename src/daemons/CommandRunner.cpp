#include "daemons/CommandRunner.h"

#include "daemons/SiteChannel.h"

namespace sitekeep {

std::string RunSummary(const RunResult& result)
{
    if (!result.refusal.empty())
        return result.refusal;
    const std::string counts = std::to_string(result.accepted) + " of " + std::to_string(result.total);
    std::string text;
    if (result.connectionLost)
        text = "Connection lost: " + counts + " commands accepted.";
    else if (result.stopped)
        text = "Stopped: " + counts + " commands accepted, " + std::to_string(result.total - result.sent) + " not sent.";
    else
        text = counts + (result.total == 1 ? " command accepted." : " commands accepted.");
    if (!result.rejected.empty())
        text += " Rejected: " + result.rejected.front() + (result.rejected.size() > 1 ? " (and more)" : "");
    return text;
}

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
