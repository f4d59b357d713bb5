#pragma once

#include "daemons/glftpd/GLCommand.h"

#include <array>
#include <string>
#include <vector>

namespace sitekeep {

// The command texts of the user pages other than Change: add, delete, re-add, purge, and the misc user
// page's per-user commands (repeated for every selected user, in order) and listings.
class UserCommands
{
public:
    // "GADDUSER group name password mask..." with the masks that are not empty. Refused with
    // "No User Name specified" or "No User Password specified" (the name is checked first).
    static GLCommandPlan AddUser(const std::string& group, const std::string& name, const std::string& password,
                                 const std::array<std::string, 5>& masks);
    // "USER name": the user's record in the console (a double click on the user list).
    static GLCommandPlan ShowUser(const std::string& name);
    // "DELUSER name" for each name.
    static GLCommandPlan Delete(const std::vector<std::string>& names, bool purge);
    static GLCommandPlan ReAdd(const std::string& name);
    // Nothing for an empty name; "PURGE" for "<ALL>"; else "PURGE name".
    static GLCommandPlan Purge(const std::string& name);

    // "GIVE name K" / "TAKE name K", K the megabytes times 1024.
    static GLCommandPlan Credits(bool give, const std::vector<std::string>& names, const std::string& megabytes);
    static GLCommandPlan Message(const std::vector<std::string>& names, const std::string& message);
    // "CHANGE name field value" for each name; field is "homedir", "startup_dir", "sratio" (value
    // "ratio section") or "timeframe" (value "start stop").
    static GLCommandPlan Change(const std::vector<std::string>& names, const std::string& field,
                                const std::string& value);

    // userCommand " " name; "STATS " name; "SEEN " name.
    static std::string UserInfo(const std::string& userCommand, const std::string& name);
    static std::string UserStats(const std::string& name);
    static std::string LastSeen(const std::string& name);
    // usersCommand " " flag name; usersCommand " =" group without its "*".
    static std::string ListByFlag(const std::string& usersCommand, const std::string& flagName);
    static std::string ListByGroup(const std::string& usersCommand, const std::string& group);
};

} // namespace sitekeep
