#pragma once

#include "daemons/Daemon.h"
#include "daemons/OnlineUser.h"
#include "watch/OnlineSession.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

class SiteChannel;

// The commands that ask each daemon who is online (the "swhocommand" and "whocommand" settings).
struct WhoCommands
{
    std::string swho = "SWHO";
    // glFTPD only: asked after swho for each session's group and action. Empty: not asked.
    std::string who;
    bool operator==(const WhoCommands&) const = default;
};

// The daemon's who command, unseen, and its table as rows: glFTPD's swho (joined with its who table
// when one is asked for), the WHO of RaidenFTPD, ioFTPD and G6. Nothing when the server refused the
// command, the reply holds no table, or the connection is gone.
std::optional<std::vector<OnlineUser>> QueryOnline(SiteChannel& channel, Daemon daemon, const WhoCommands& commands);

// What an action text says: "UL: file at 812.4 KB/s", "DL 1290kb/s", "IDLE for 0:05:12", "STOR x".
void ReadAction(std::string_view action, OnlineSession& session);

// The rows as sessions, each with its key (see OnlineSession) and its action read.
std::vector<OnlineSession> ToSessions(const std::vector<OnlineUser>& rows);

} // namespace sitekeep
