#pragma once

#include "daemons/CommandRunner.h"
#include "daemons/glftpd/GLCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace sitekeep {

class GLGroupData;
class GLUserData;

// Sends the commands of a plan one at a time, each shown in the reply pane and handed to the recorder
// as the pages' commands are, and changes the local tables only for the commands the server accepted
// (a 2xx reply). A rejected command leaves the tables as they were; the next command still goes,
// unless the rejected one was a command the rest depend on.
class GLCommandRunner
{
public:
    // Called before each command with its place (0-based) and the plan's length; false stops there.
    using Progress = std::function<bool(int index, int total, const GLCommand& next)>;

    GLCommandRunner(SiteChannel& channel, GLUserData& users, GLGroupData& groups);

    RunResult Run(const GLCommandPlan& plan, const Progress& progress = {});

private:
    SiteChannel& m_channel;
    GLUserData& m_users;
    GLGroupData& m_groups;
};

} // namespace sitekeep
