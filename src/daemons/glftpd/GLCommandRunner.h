#pragma once

#include "daemons/glftpd/GLCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

class GLGroupData;
class GLSiteChannel;
class GLUserData;

// What became of a plan's commands.
struct GLRunResult
{
    int total = 0;    // commands in the plan
    int sent = 0;     // commands sent (a stop or a lost connection leaves the rest)
    int accepted = 0; // of those, answered with 2xx
    bool stopped = false;
    bool connectionLost = false;
    bool halted = false;               // a command the rest depended on was rejected, so the rest was not sent
    std::string refusal;               // the plan's refusal: nothing was sent
    std::vector<std::string> rejected; // "command: last reply line" for each command not accepted

    bool AllAccepted() const { return refusal.empty() && !stopped && !connectionLost && !halted && accepted == total; }
};

// What became of a run, in a few words for a status line: "3 of 3 commands accepted.", the refusal,
// or what was stopped, lost or rejected.
std::string RunSummary(const GLRunResult& result);

// Sends the commands of a plan one at a time, each shown in the reply pane and handed to the recorder
// as the pages' commands are, and changes the local tables only for the commands the server accepted
// (a 2xx reply). A rejected command leaves the tables as they were; the next command still goes,
// unless the rejected one was a command the rest depend on.
class GLCommandRunner
{
public:
    // Called before each command with its place (0-based) and the plan's length; false stops there.
    using Progress = std::function<bool(int index, int total, const GLCommand& next)>;

    GLCommandRunner(GLSiteChannel& channel, GLUserData& users, GLGroupData& groups);

    GLRunResult Run(const GLCommandPlan& plan, const Progress& progress = {});

private:
    GLSiteChannel& m_channel;
    GLUserData& m_users;
    GLGroupData& m_groups;
};

} // namespace sitekeep
