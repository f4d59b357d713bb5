/*
 * Runs a glftpd plan through the shared RunCommands. Each command the server accepts is applied to
 * the user and the group tables.
 */
#include "daemons/glftpd/GLCommandRunner.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"

namespace sitekeep {

GLCommandRunner::GLCommandRunner(SiteChannel& channel, GLUserData& users, GLGroupData& groups)
    : m_channel(channel), m_users(users), m_groups(groups)
{
}

RunResult GLCommandRunner::Run(const GLCommandPlan& plan, const Progress& progress)
{
    RunResult result =
        RunCommands<GLCommand>(m_channel, plan.commands, plan.refusal, progress, [this](const GLCommand& command) {
            m_users.Apply(command);
            // The group table also gets the reply text, since adding or deleting a group counts
            // only after its success text.
            m_groups.Apply(command, m_channel.Reply());
        });
    // The plan's notice is passed on with the result, whatever the run did.
    result.notice = plan.notice;
    return result;
}

} // namespace sitekeep
