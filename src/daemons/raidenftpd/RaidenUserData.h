#pragma once

#include "daemons/CommandRunner.h"
#include "daemons/raidenftpd/RaidenLists.h"
#include "daemons/raidenftpd/RaidenUserChange.h"
#include "daemons/raidenftpd/RaidenUserRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;

// The RaidenFTPD users, their groups, the site's IP masks and the account last queried, shared by the
// RaidenFTPD pages. Queries go unseen ("SITE SYNC M2D" first, so the server reads its user files
// afresh); changes are shown in the console pane, and what is kept here changes only for commands
// the server accepted.
class RaidenUserData
{
public:
    explicit RaidenUserData(SiteChannel& channel);

    // The group names always offered besides those of the users.
    void SetFixedGroups(std::vector<std::string> names) { m_fixedGroups = std::move(names); }
    const std::vector<std::string>& FixedGroups() const { return m_fixedGroups; }

    // "LIST USER" into the users and groups; false (and empty lists) when not connected or the reply
    // is no user list.
    bool LoadUsers();
    // "LIST IP" into the site's IP lists; false (and empty lists) likewise.
    bool LoadIPs();
    // "USER name" into the record; false with an empty record for a user the server does not know.
    bool QueryUser(const std::string& name);
    // The user names of "WHO", read from the whole reply; nothing when the reply has no WHO table or
    // the connection is gone, and OnlineFailure then says why.
    std::optional<std::vector<std::string>> QueryOnlineUsers();
    // The server's last reply line, or "Not connected.", after a QueryOnlineUsers that found nothing.
    const std::string& OnlineFailure() const { return m_onlineFailure; }

    const std::vector<RaidenMembership>& Users() const { return m_users; }
    const std::vector<std::string>& Groups() const { return m_groups; }
    const RaidenIpLists& IPs() const { return m_ips; }
    const RaidenUserRecord& Record() const { return m_record; }
    // The user's entry of the list, or nullptr.
    const RaidenMembership* FindUser(const std::string& name) const;

    // Forgets the account last queried.
    void ClearRecord() { m_record = {}; }

    // Sends the commands of plan, shown; nothing kept here changes.
    RunResult Run(const CommandPlan& plan, const RunProgress& progress = {});
    // "Change" for the record's user; the class, ratio and status of the record follow the accepted
    // commands.
    RunResult ChangeUser(const RaidenUserForm& form, const RunProgress& progress = {});
    // A plan that changes groups or deletes users; afterwards the users are loaded again.
    RunResult RunAndReload(const CommandPlan& plan, const RunProgress& progress = {});
    // "ADDIP" for the record's user; an accepted mask joins the user's allowed masks.
    RunResult AddIp(const std::string& mask);
    // "DELIP" for the record's user with the given masks of its own lists (user) or of the site's
    // lists (site); each accepted mask leaves its list.
    RunResult DeleteIps(const std::string& allowed, const std::string& denied, bool site,
                        const RunProgress& progress = {});
    // "GIVE" or "TAKE" for the record's user; the record is queried again after an accepted one.
    RunResult Credits(std::string_view verb, const std::string& amount);

private:
    RunResult Run(const CommandPlan& plan, const RunProgress& progress, const RunAccepted& accepted);

    SiteChannel& m_channel;
    std::vector<std::string> m_fixedGroups;
    std::vector<RaidenMembership> m_users;
    std::vector<std::string> m_groups;
    RaidenIpLists m_ips;
    RaidenUserRecord m_record;
    std::string m_onlineFailure;
};

} // namespace sitekeep
