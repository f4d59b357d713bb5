#pragma once

#include "daemons/OnlineUser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// The sessions of the "SITE SWHO" table: for each row "| pid | user | ident@host | ...", the first word
// of its first two cells. Header, rule and footer lines (whose first cell is no number) are skipped.
// Nothing when the reply lacks the table's top rule.
std::optional<std::vector<OnlineUser>> ParseOnlineList(std::string_view reply);

} // namespace sitekeep
