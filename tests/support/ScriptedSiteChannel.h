#pragma once

#include "daemons/SiteChannel.h"

#include <map>
#include <string>
#include <vector>

namespace sitekeep::test {

// A site channel that answers from a script: a command by its whole text, else by its first word,
// else with "200 Command Successful.". A reply is accepted when its last line starts with "2". After
// dropAfter commands (when not negative) the connection is gone: every further command fails with
// "Network error". Remembers what was sent and whether it was to be shown.
class ScriptedSiteChannel : public SiteChannel
{
public:
    bool Connected() const override { return connected; }
    bool Send(const std::string& command, bool shown) override;
    const std::string& Reply() const override { return m_reply; }
    const std::string& Status() const override { return m_status; }

    // The server turns command down.
    void Reject(const std::string& command) { replies[command] = "500 command failed.\n"; }

    std::map<std::string, std::string> replies;
    std::vector<std::string> sent;
    std::vector<bool> shownFlags;
    int dropAfter = -1;
    bool connected = true;

private:
    std::string m_reply;
    std::string m_status;
};

} // namespace sitekeep::test
