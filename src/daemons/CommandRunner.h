#pragma once

#include "daemons/QueryRun.h"
#include "daemons/SiteChannel.h"
#include "daemons/SiteCommand.h"
#include "net/CommandText.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

// What became of a plan's commands.
struct RunResult
{
    int total = 0;    // commands in the plan
    int sent = 0;     // commands sent (a stop or a lost connection leaves the rest)
    int accepted = 0; // of those, answered with 2xx
    bool stopped = false;
    bool connectionLost = false;
    bool halted = false;               // a command the rest depended on was rejected, so the rest was not sent
    std::string refusal;               // the plan's refusal: nothing was sent
    std::string notice;                // the plan's notice: a value left out while the rest went
    std::vector<std::string> rejected; // "command: last reply line" for each command not accepted

    bool AllAccepted() const { return refusal.empty() && !stopped && !connectionLost && !halted && accepted == total; }
};

// What became of a run, in a few words for a status line: "3 of 3 commands accepted.", the refusal,
// or what was stopped, lost or rejected; then the plan's notice, when it has one.
std::string RunSummary(const RunResult& result);

// Sends commands one at a time, each shown in the console pane and handed to the recorder as the
// pages' commands are. A refusal sends nothing. progress is called before each command with its place
// (0-based) and the number of commands, and false stops there; accepted is called for each command
// the server accepted (a 2xx reply), right after its reply. A rejected command is noted and the next
// one still goes, unless the command has a member haltIfRejected that is set (the rest name what it
// creates): then the later commands of its chain (a member chain, the subject they address; without
// it, all later commands) are not sent, while other chains go on. A lost connection ends the run.
// Command has the members text and shown.
template <typename Command>
RunResult RunCommands(SiteChannel& channel, const std::vector<Command>& commands, const std::string& refusal,
                      const std::function<bool(int, int, const Command&)>& progress,
                      const std::function<void(const Command&)>& accepted)
{
    RunResult result;
    result.total = static_cast<int>(commands.size());
    result.refusal = refusal;
    if (!refusal.empty())
        return result;
    std::vector<std::string> haltedChains;
    auto inHaltedChain = [&haltedChains](const Command& command) {
        if constexpr (requires { command.chain; })
            return std::find(haltedChains.begin(), haltedChains.end(), command.chain) != haltedChains.end();
        return false;
    };
    for (const Command& command : commands) {
        if (inHaltedChain(command))
            continue;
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
        // A server that quotes the command it rejects would put a password into the summary.
        result.rejected.push_back(command.shown + ": " + MaskSecretIn(channel.Status(), command.text));
        if (!channel.Connected()) {
            result.connectionLost = true;
            break;
        }
        if constexpr (requires { command.haltIfRejected; }) {
            if (command.haltIfRejected) {
                result.halted = true;
                if constexpr (requires { command.chain; })
                    haltedChains.push_back(command.chain);
                else
                    break;
            }
        }
    }
    return result;
}

// Read-only queries whose replies are only shown (user info, stats or last seen over a selection):
// shown in the console pane and handed to the recorder as RunCommands does, but pipelined where the
// channel allows (RunQueries); none halts the others, and nothing is applied. Command has the members
// text and shown.
template <typename Command>
RunResult RunQueryCommands(SiteChannel& channel, const std::vector<Command>& commands, const QueryProgress& progress)
{
    RunResult result;
    std::vector<std::string> texts;
    texts.reserve(commands.size());
    for (const Command& command : commands)
        texts.push_back(command.text);
    QuerySteps steps;
    steps.proceed = progress.proceed;
    if (progress.show) {
        steps.awaiting = [&](int index) {
            progress.show(index, static_cast<int>(commands.size()), commands[static_cast<size_t>(index)].shown);
        };
    }
    steps.replied = [&](int index, bool accepted) {
        const Command& command = commands[static_cast<size_t>(index)];
        if (accepted)
            ++result.accepted;
        else
            result.rejected.push_back(command.shown + ": " + MaskSecretIn(channel.Status(), command.text));
    };
    const QueryRunResult run = RunQueries(channel, texts, true, steps);
    result.total = run.total;
    result.sent = run.asked;
    result.stopped = run.stopped;
    result.connectionLost = run.connectionLost;
    return result;
}

using RunProgress = std::function<bool(int index, int total, const SiteCommand& next)>;
using RunAccepted = std::function<void(const SiteCommand& command)>;

// RunCommands for a plan of site commands.
RunResult RunPlan(SiteChannel& channel, const CommandPlan& plan, const RunProgress& progress = {},
                  const RunAccepted& accepted = {});

} // namespace sitekeep
