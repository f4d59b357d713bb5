#include "daemons/glftpd/GLCommandRunner.h"

#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLSiteChannel.h"
#include "daemons/glftpd/GLUserData.h"

namespace sitekeep {

GLCommandRunner::GLCommandRunner(GLSiteChannel& channel, GLUserData& users, GLGroupData& groups)
    : m_channel(channel), m_users(users), m_groups(groups)
{
}

GLRunResult GLCommandRunner::Run(const GLCommandPlan& plan, const Progress& progress)
{
    GLRunResult result;
    result.total = static_cast<int>(plan.commands.size());
    result.refusal = plan.refusal;
    if (plan.Refused())
        return result;
    for (const GLCommand& command : plan.commands) {
        if (progress && !progress(result.sent, result.total, command)) {
            result.stopped = true;
            break;
        }
        const bool accepted = m_channel.Send(command.text, true);
        ++result.sent;
        if (accepted) {
            ++result.accepted;
            m_users.Apply(command);
            m_groups.Apply(command, m_channel.Reply());
            continue;
        }
        result.rejected.push_back(command.shown + ": " + m_channel.Status());
        if (!m_channel.Connected()) {
            result.connectionLost = true;
            break;
        }
    }
    return result;
}

} // namespace sitekeep
