#pragma once

#include <string>

namespace sitekeep {

// One session of a who-is-online table.
struct OnlineUser
{
    std::string pid; // empty when the table shows none
    std::string user;
    bool operator==(const OnlineUser&) const = default;
};

} // namespace sitekeep
