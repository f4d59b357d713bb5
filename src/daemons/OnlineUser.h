#pragma once

#include <string>

namespace sitekeep {

// One session of a who-is-online table. Every field but the user is empty where the table has no
// such column; texts are as the table words them, blanks around a cell removed.
struct OnlineUser
{
    std::string pid; // empty when the table shows none
    std::string user;
    std::string group;
    std::string online; // how long the session has been on (or since when, as the table says it)
    std::string idle;   // how long it has been idle
    std::string action; // what it does: "UL: file at 812.4 KB/s", "DL 1290kb/s", "IDLE"
    bool operator==(const OnlineUser&) const = default;
};

} // namespace sitekeep
