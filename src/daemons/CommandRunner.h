#pragma once

#include "daemons/SiteCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;

// What became of a plan's commands.
struct RunResult
{
    int total = 0;    // commands in the plan
    int sent = 0;     // commands sent (a stop or a lost connection leaves the rest)
    int accepted = 0; // of those, answered with 2xx
    bool stopped = false;
    bool connectionLost = false;
    std::string refusal;               // the plan's refusal: nothing was sent
    std::vector<std::string> rejected; // "command: last reply line" for each command not accepted

    bool AllAccepted() const { return refusal.empty() && !stopped && !connectionLost && accepted == total; }
};

// Called before each command with its place (0-based) and the plan's length; false stops there.
using RunProgress = std::function<bool(int index, int total, const SiteCommand& next)>;
// Called for each command the server accepted (a 2xx reply), right after its reply.
using RunAccepted = std::function<void(const SiteCommand& command)>;

// What became of a run, in a few words for a status line: "3 of 3 commands accepted.", the refusal,
// or what was stopped, lost or rejected.
std::string RunSummary(const RunResult& result);

// Sends the commands of a plan one at a time, each shown in the console pane and handed to the
// recorder as the pages' commands are. A rejected command is noted and the next one still goes; a
// lost connection ends the run.
RunResult RunPlan(SiteChannel& channel, const CommandPlan& plan, const RunProgress& progress = {},
                  const RunAccepted& accepted = {});

} // namespace sitekeep
