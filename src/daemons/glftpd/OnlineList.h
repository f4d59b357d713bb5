#pragma once

#include "daemons/OnlineUser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// The sessions of the "SITE SWHO" table: for each row "| pid | user | ident@host | ...", the first word
// of its first two cells. Header, rule and footer lines (whose first cell is no number) are skipped.
// Each row also gives the time online and the idle time. Nothing when the reply lacks the table's top
// rule.
std::optional<std::vector<OnlineUser>> ParseOnlineList(std::string_view reply);

// The rows of the "SITE WHO" table, "| user | group | tagline | action |": user, group and action of
// each session, in the order of the sessions (the table shows no session number). Nothing when the
// reply lacks the table's top rule.
std::optional<std::vector<OnlineUser>> ParseWhoActions(std::string_view reply);

} // namespace sitekeep
