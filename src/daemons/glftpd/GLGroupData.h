#pragma once

#include "daemons/glftpd/GLCommand.h"
#include "daemons/glftpd/GroupsListingParser.h"

#include <string>
#include <vector>

struct AppSettings;

namespace sitekeep {

class SiteChannel;

// The groups of the connected glFTPD site, shared by the glFTPD pages: read from the groups listing
// and kept up to date by the commands that the server accepted.
class GLGroupData
{
public:
    // The "groupscommand" setting, read each time the listing is asked for; settings must outlive
    // this object.
    GLGroupData(SiteChannel& channel, const AppSettings& settings);
    // A fixed command name, for a caller whose settings cannot change while it runs.
    GLGroupData(SiteChannel& channel, std::string groupsCommand);

    // Reads the groups listing (unrecorded, unseen). False when not connected or the listing header is
    // missing (the store is then empty); true also without private groups.
    bool LoadGroups();
    void Clear();

    const std::vector<GroupRow>& Groups() const { return m_groups; }
    const std::vector<PrivateGroupRow>& PrivateGroups() const { return m_privateGroups; }
    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    int PrivateGroupCount() const { return static_cast<int>(m_privateGroups.size()); }
    // Index of the group (or, for a name with "*", the private group) of that exact name, or -1.
    int FindGroup(const std::string& name) const;
    int FindPrivateGroup(const std::string& name) const;
    // The names of all groups, in listing order.
    std::vector<std::string> GroupNames() const;
    // The names of the private groups (each with its "*"), in listing order.
    std::vector<std::string> PrivateGroupNames() const;

    // Adds delta to the member count of the named group (kept as decimal text).
    void AdjustMemberCount(const std::string& name, int delta);
    // Applies what an accepted command changes in the store; reply is its reply text (adding and
    // deleting a group count only with the daemon's success words).
    void Apply(const GLCommand& command, const std::string& reply);

private:
    SiteChannel& m_channel;
    const AppSettings* m_settings = nullptr;
    std::string m_groupsCommand;
    std::vector<GroupRow> m_groups;
    std::vector<PrivateGroupRow> m_privateGroups;
};

} // namespace sitekeep
