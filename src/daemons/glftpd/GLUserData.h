#pragma once

#include "daemons/glftpd/GLCommand.h"
#include "daemons/glftpd/GLUserRecord.h"
#include "daemons/glftpd/UserTable.h"

#include <optional>
#include <string>

struct AppSettings;

namespace sitekeep {

class SiteChannel;

// The users of the connected glFTPD site, shared by the glFTPD pages: the active and the deleted user
// tables from the users listing, the record of the last user queried, and the table changes of the
// commands that the server accepted.
class GLUserData
{
public:
    // The "usercommand" and "userscommand" settings, read each time a query goes, so a name edited in
    // the settings applies at once. settings must outlive this object.
    GLUserData(SiteChannel& channel, const AppSettings& settings);
    // Fixed command names, for a caller whose settings cannot change while it runs.
    GLUserData(SiteChannel& channel, std::string userCommand, std::string usersCommand);

    // Queries one user (unrecorded, unseen) and refreshes the details of the user's active row.
    // Nothing for an empty name or a reply without the record (unknown user, error, no connection);
    // the current record then stays as it was.
    std::optional<GLUserRecord> QueryUser(const std::string& name);
    // The same query for the extended list: the user's active row index after its details were
    // refreshed, or -1. The current record is left alone.
    int QueryUserDetails(const std::string& name);
    const GLUserRecord& CurrentRecord() const { return m_current; }
    // The two halves of a user query, for a run that sends several (RunQueries): its text, and the
    // reading of its reply, which refreshes the details of the user's active row (row: its index, or
    // -1 when the user has none or the reply holds no record). The current record is left alone.
    std::string UserQuery(const std::string& name) const;
    std::optional<GLUserRecord> TakeUserReply(const std::string& name, const std::string& reply, int& row);

    enum class Listings
    {
        Both,
        ActiveOnly,  // for a caller that needs no deleted users (the deleted table stays empty)
        DeletedOnly, // the other way round
    };

    // Reads the users listing and the deleted users listing into the tables (unrecorded, unseen).
    // False when not connected (nothing changes) or a listing header is missing (the tables stay
    // empty).
    bool LoadUserTables(Listings listings = Listings::Both);
    void ClearUserTables();

    const UserTable& ActiveUsers() const { return m_active; }
    const UserTable& DeletedUsers() const { return m_deleted; }

    // Applies what an accepted command changes in the tables.
    void Apply(const GLCommand& command);

private:
    std::optional<GLUserRecord> Query(const std::string& name, int& row);
    const std::string& UserCommand() const;
    const std::string& UsersCommand() const;

    SiteChannel& m_channel;
    const AppSettings* m_settings = nullptr;
    std::string m_userCommand;
    std::string m_usersCommand;
    GLUserRecord m_current;
    UserTable m_active;
    UserTable m_deleted;
};

} // namespace sitekeep
