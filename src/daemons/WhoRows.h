#pragma once

#include "daemons/OnlineUser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// The sessions of a who table whose rows start with a session number and then the user: either as
// cells ("| 1234 | bob | ...", G6) or as words inside one cell ("| 1234   bob   host ... |", ioFTPD).
// Only continuation lines ("200-") are rows; head, rule and footer lines, whose first field is no
// number, are skipped. The cells after the user are the host, the idle time and the action.
std::vector<OnlineUser> ParseWhoRows(std::string_view reply);

class SiteChannel;

// "WHO" sent unseen (the connection makes it "SITE WHO") and the rows of its reply; nothing when the
// server refused it or the connection is gone.
std::optional<std::vector<OnlineUser>> QueryWhoRows(SiteChannel& channel);

} // namespace sitekeep
