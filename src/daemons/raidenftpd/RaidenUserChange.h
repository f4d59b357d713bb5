#pragma once

#include "daemons/SiteCommand.h"
#include "daemons/raidenftpd/RaidenLists.h"
#include "daemons/raidenftpd/RaidenUserRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// The values of the RaidenFTPD user form that "Change" compares with the shown account.
struct RaidenUserForm
{
    std::string userClass;
    std::string ratio;
    bool enabled = false;
    std::string year;
    std::string month;
    std::string day;
    std::string logins;
    std::string password;
};

// The level "CHLVL" takes for a class: root 0, super 1, normal 2, anything else 3.
std::string RaidenClassLevel(std::string_view userClass);
// The choices of the class box for the account shown: root, super and normal, then the account's
// own class when the server named another (so a class seen on an earlier account is never offered).
std::vector<std::string> RaidenClassChoices(const RaidenUserRecord& record);

// "Change": CHLVL when the class differs, CHRATIO when the ratio differs, DISABLE or ENABLE when the
// box was changed from what it showed for the record (RaidenShownEnabled), EXPIRE only with all three date fields,
// CHLOGIN and CHPASS when their fields are filled. Class, ratio and status commands carry their new value for the
// record.
CommandPlan RaidenChangeUser(const RaidenUserRecord& record, const RaidenUserForm& form);

// "Change Group(s)": for each user, CHGRP with the typed group (if any) and then the selected ones
// ("*NoGroup*" left out) joined by ",".
CommandPlan RaidenChangeGroups(const std::vector<std::string>& users, const std::string& typedGroup,
                               const std::vector<std::string>& selectedGroups);
// "Append Group(s)": the same with each user's current groups first; a name that repeats stays at
// its first place.
CommandPlan RaidenAppendGroups(const std::vector<RaidenMembership>& users, const std::string& typedGroup,
                               const std::vector<std::string>& selectedGroups);
// "Delete Group": DELGRP for each user and each selected group the user is in.
CommandPlan RaidenDeleteGroups(const std::vector<RaidenMembership>& users,
                               const std::vector<std::string>& selectedGroups);

CommandPlan RaidenAddIp(const std::string& user, const std::string& mask);
// DELIP for each mask, in order.
CommandPlan RaidenDeleteIps(const std::string& user, const std::vector<std::string>& masks);
// "GIVE" or "TAKE" with an amount of whole megabytes.
CommandPlan RaidenCredits(std::string_view verb, const std::string& user, const std::string& amount);
CommandPlan RaidenDeleteUsers(const std::vector<std::string>& users);

} // namespace sitekeep
