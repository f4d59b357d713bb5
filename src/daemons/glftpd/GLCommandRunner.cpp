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
        if (command.haltIfRejected) {
            result.halted = true;
            break;
        }
    }
    return result;
}

std::string RunSummary(const GLRunResult& result)
{
    if (!result.refusal.empty())
        return result.refusal;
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
    if (!result.rejected.empty())
        text += " Rejected: " + result.rejected.front() + (result.rejected.size() > 1 ? " (and more)" : "");
    return text;
}

} // namespace sitekeep
