#pragma once

#include "daemons/CommandRunner.h"
#include "daemons/ioftpd/IOUserRecord.h"

#include <string>
#include <vector>

namespace sitekeep {

class SiteChannel;

// The ioFTPD users table and the account last queried, for the ioFTPD users page. Queries go unseen;
// changes are shown in the console pane, and what is kept here changes only for commands the server
// accepted.
class IOUserData
{
public:
    explicit IOUserData(SiteChannel& channel);

    // "USERS" into the table; false (and an empty table) when not connected or the reply is no table.
    bool LoadUsers();
    // "UINFO name" into the record; false with an empty record when the reply is no account.
    bool QueryUser(const std::string& name);
    // Forgets the account last queried.
    void ClearRecord() { m_record = {}; }
    // Sends the commands of plan, shown; nothing kept here changes.
    RunResult Run(const CommandPlan& plan, const RunProgress& progress = {});
    // Sends what differs between the record and form (see IOChangeUser); the record follows the
    // accepted commands, and the user's row its group.
    RunResult ChangeUser(const IOUserRecord& form, const RunProgress& progress = {});
    // "DELUSER name"; once accepted the row leaves the table (the server is not asked again).
    RunResult DeleteUser(const std::string& name);

    const std::vector<IOUserRow>& Users() const { return m_users; }
    const IOUserRecord& Record() const { return m_record; }

private:
    void Apply(const SiteCommand& command, const IOUserRecord& form);

    SiteChannel& m_channel;
    std::vector<IOUserRow> m_users;
    IOUserRecord m_record;
};

} // namespace sitekeep
