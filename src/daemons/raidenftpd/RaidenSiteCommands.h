#pragma once

#include "daemons/SiteCommand.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// A button of the RaidenFTPD site page that sends one command without an argument.
struct RaidenSiteButton
{
    std::string_view caption;
    std::string_view command;
};

// The fixed commands in the order the page shows them: statistics, lists, server control.
const std::vector<RaidenSiteButton>& RaidenStatisticsButtons();
const std::vector<RaidenSiteButton>& RaidenListButtons();
const std::vector<RaidenSiteButton>& RaidenServerButtons();

// "FREE", "DUPE" or "UNDUPE" with the File / Folder text; nothing when the text is empty.
CommandPlan RaidenPathCommand(std::string_view verb, const std::string& path);
// "NEW", "GROUPDL", "GROUPUL" with their argument; without it when the argument is empty.
CommandPlan RaidenArgumentCommand(std::string_view verb, const std::string& argument);
// "KICK" for each user, in order.
CommandPlan RaidenKickUsers(const std::vector<std::string>& users);

} // namespace sitekeep
