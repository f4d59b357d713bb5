/*
 * Words a RunResult for a status line, and runs a CommandPlan through RunCommands, carrying the
 * plan's notice into the result.
 */
#include "daemons/CommandRunner.h"

namespace sitekeep {

std::string RunSummary(const RunResult& result)
{
    if (!result.refusal.empty())
        return result.refusal;
    // With total 3, sent 2 and accepted 1, this gives "1 of 3" and "1 not sent.".
    const std::string counts = std::to_string(result.accepted) + " of " + std::to_string(result.total);
    const std::string unsent = std::to_string(result.total - result.sent) + " not sent.";
    std::string text;
    if (result.connectionLost)
        text = "Connection lost: " + counts + " commands accepted, " + unsent;
    else if (result.stopped)
        text = "Stopped: " + counts + " commands accepted, " + unsent;
    else if (result.halted)
        text = counts + " commands accepted, " + unsent;
    else
        text = counts + (result.total == 1 ? " command accepted." : " commands accepted.");
    // Only the first rejected command is named.
    if (!result.rejected.empty())
        text += " Rejected: " + result.rejected.front() + (result.rejected.size() > 1 ? " (and more)" : "");
    if (!result.notice.empty())
        text += " " + result.notice;
    return text;
}

RunResult RunPlan(SiteChannel& channel, const CommandPlan& plan, const RunProgress& progress,
                  const RunAccepted& accepted)
{
    RunResult result = RunCommands(channel, plan.commands, plan.refusal, progress, accepted);
    // The notice is set even on a refused plan, but RunSummary then shows only the refusal.
    result.notice = plan.notice;
    return result;
}

} // namespace sitekeep
