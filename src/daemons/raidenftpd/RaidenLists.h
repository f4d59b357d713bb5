#pragma once

#include "daemons/OnlineUser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// One line of "LIST USER": a user and its groups exactly as the server gives them ("a,b").
struct RaidenMembership
{
    std::string user;
    std::string groups;
    bool operator==(const RaidenMembership&) const = default;
};

// The two IP mask lists of "LIST IP": of each line "[first] second", the first part and the second.
struct RaidenIpLists
{
    std::vector<std::string> allowed;
    std::vector<std::string> denied;
    bool operator==(const RaidenIpLists&) const = default;
};

// The group text of a user who is in no group.
inline constexpr std::string_view kNoGroup = "*NoGroup*";

// The users of "LIST USER", in reply order: the list's lines joined, then each "[username] name
// [group] a,b" entry, blanks removed (entries may share a line, and a line may wrap).
// Nothing when the reply lacks "220-[begin : site list user.]".
std::optional<std::vector<RaidenMembership>> ParseRaidenUserList(std::string_view reply);

// The group names of a membership text ("a,b"), empty names left out.
std::vector<std::string> SplitGroups(std::string_view groups);

// Every group of the memberships, then the fixed names, each once at its first place.
std::vector<std::string> RaidenGroupList(const std::vector<RaidenMembership>& users,
                                         const std::vector<std::string>& fixedGroups);

// A row of the group list: a group and the users in it.
struct RaidenGroupRow
{
    std::string group;
    std::vector<std::string> members;
    bool operator==(const RaidenGroupRow&) const = default;
};

// One row per group, in list order, with its members in user order, then "*NoGroup*" with the users in
// no group when there are any.
std::vector<RaidenGroupRow> RaidenGroupRows(const std::vector<RaidenMembership>& users,
                                            const std::vector<std::string>& groups);

// The fixed group names of a setting text: names separated by "," or blanks.
std::vector<std::string> FixedGroupNames(std::string_view setting);

// The masks of "LIST IP". Nothing when the reply lacks "220-[begin : site list ip.]".
std::optional<RaidenIpLists> ParseRaidenIpList(std::string_view reply);

// The user names of the "WHO" table: from the fourth "220-" line on (that line after its first nine
// characters), the text between the first two "|" of each line without blanks and "+", so "bob +"
// reads "bob". Every row to the end of the reply counts. Nothing when the reply lacks the table rule.
std::optional<std::vector<std::string>> ParseRaidenOnlineUsers(std::string_view reply);

// The same rows as sessions: the user, and where the row has them the group, the time since the logon
// and the action (the last column, which ends with ":"). The table numbers its rows but shows no
// session number.
std::optional<std::vector<OnlineUser>> ParseRaidenOnlineSessions(std::string_view reply);

} // namespace sitekeep
