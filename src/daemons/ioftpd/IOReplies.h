#pragma once

#include "daemons/ioftpd/IOUserRecord.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sitekeep {

// The rows of the "USERS" table: past its head (the first three "200-" lines), every "200-" line
// with four "|"-separated cells gives name, group, week up and week down, blanks removed. Nothing
// when the reply lacks the table rule "200-+-------------".
std::optional<std::vector<IOUserRow>> ParseIOUsers(std::string_view reply);

// The account of a "UINFO" reply, each value after its label ("Login:", "Group:", "Flags:",
// "Credits:", "Ratio  :", "WkUp:", "WkDn:", "Ip1." to "Ip8."): after the blanks that follow, up to
// the next blank, "|" or line end; more than 20 blanks mean no value. A label counts only where a cell
// starts (after the line's "|" or a gap of two blanks) and outside the tagline, which runs from
// "Unfo :" up to the last "Flags:" of its line and may hold blanks and labels. Credits lose "MB", the ratio its "1:".
// Nothing when the reply lacks the "[uINFO]" head.
std::optional<IOUserRecord> ParseIOUser(std::string_view reply);

} // namespace sitekeep
