/*
 * Records each command and its shown flag, then answers it from the replies map and judges it by
 * the reply's last line.
 */
#include "support/ScriptedSiteChannel.h"

namespace sitekeep::test {

bool ScriptedSiteChannel::Send(const std::string& command, bool shown)
{
    sent.push_back(command);
    shownFlags.push_back(shown);
    // With dropAfter 2, the third command is still recorded but fails, and so does every later
    // one.
    if (dropAfter >= 0 && static_cast<int>(sent.size()) > dropAfter) {
        connected = false;
        m_reply.clear();
        m_status = "Network error";
        return false;
    }
    auto found = replies.find(command);
    if (found == replies.end())
        found = replies.find(command.substr(0, command.find(' ')));
    m_reply = found == replies.end() ? "200 Command Successful.\n" : found->second;
    std::string_view last(m_reply);
    if (last.ends_with('\n'))
        last.remove_suffix(1);
    // For "200-Online:\n200 End\n" the status becomes "200 End"; a one-line reply keeps all of it.
    last = last.substr(last.rfind('\n') == std::string_view::npos ? 0 : last.rfind('\n') + 1);
    m_status = std::string(last);
    return last.starts_with('2');
}

} // namespace sitekeep::test
