/*
 * Holds the active and deleted user tables and the record of the last queried user. LoadUserTables
 * fills the tables from one or two listing replies. A query sends the user command plus a name,
 * parses the reply and refreshes the details of that user's active row. Apply mirrors accepted
 * commands into the tables: renames, credit changes, moves between active and deleted, purges and
 * adds. This keeps the tables in step with the server without listing again. Command names come
 * from the settings on every call when the object was built with settings, and otherwise from
 * fixed strings.
 */
#include "daemons/glftpd/GLUserData.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLValues.h"
#include "daemons/glftpd/UserReplyParser.h"
#include "daemons/glftpd/UsersListingParser.h"
#include "store/AppSettings.h"

namespace sitekeep {

GLUserData::GLUserData(SiteChannel& channel, std::string userCommand, std::string usersCommand)
    : m_channel(channel), m_userCommand(std::move(userCommand)), m_usersCommand(std::move(usersCommand))
{
}

GLUserData::GLUserData(SiteChannel& channel, const AppSettings& settings) : m_channel(channel), m_settings(&settings) {}

const std::string& GLUserData::UserCommand() const
{
    // A reference to the settings string is returned, so an edit there takes effect with the next
    // command.
    return m_settings ? m_settings->usercommand : m_userCommand;
}

const std::string& GLUserData::UsersCommand() const
{
    return m_settings ? m_settings->userscommand : m_usersCommand;
}

std::string GLUserData::UserQuery(const std::string& name) const
{
    return UserCommand() + " " + name;
}

std::optional<GLUserRecord> GLUserData::TakeUserReply(const std::string& name, const std::string& reply, int& row)
{
    // Setting row first means every early return reports -1.
    row = -1;
    auto record = ParseUserReply(reply, name);
    if (!record)
        return std::nullopt;
    // A parsed record is returned even without an active row (for example, for a deleted user);
    // row then stays -1.
    row = m_active.Find(name);
    if (row >= 0)
        m_active.SetDetails(row, DetailsFromRecord(*record));
    return record;
}

std::optional<GLUserRecord> GLUserData::Query(const std::string& name, int& row)
{
    row = -1;
    // An empty name is refused without sending anything.
    if (name.empty())
        return std::nullopt;
    m_channel.Send(UserQuery(name), false);
    return TakeUserReply(name, m_channel.Reply(), row);
}

std::optional<GLUserRecord> GLUserData::QueryUser(const std::string& name)
{
    int row = -1;
    auto record = Query(name, row);
    // Only a parsed record replaces m_current, so a failed query keeps the previous record.
    if (record)
        m_current = *record;
    return record;
}

int GLUserData::QueryUserDetails(const std::string& name)
{
    int row = -1;
    Query(name, row);
    return row;
}

bool GLUserData::LoadUserTables(Listings listings)
{
    if (!m_channel.Connected())
        return false;
    // Both tables are emptied before reading, so a missing header leaves them empty rather than
    // mixing old rows with new ones.
    ClearUserTables();
    if (listings != Listings::DeletedOnly) {
        m_channel.Send(UsersCommand(), false);
        auto active = ParseUserRows(m_channel.Reply());
        if (!active)
            return false;
        m_active = UserTable(std::move(*active));
    }
    if (listings != Listings::ActiveOnly) {
        m_channel.Send(UsersCommand() + " DELETED", false);
        auto deleted = ParseUserRows(m_channel.Reply());
        if (!deleted)
            return listings == Listings::Both; // a server without deleted users still lists the active
        m_deleted = UserTable(std::move(*deleted));
    }
    return true;
}

void GLUserData::ClearUserTables()
{
    m_active.Clear();
    m_deleted.Clear();
}

namespace {

void Move(UserTable& from, UserTable& to, const std::string& name)
{
    const int index = from.Find(name);
    if (index < 0)
        return;
    // Take removes the row together with its details, and Append keeps them paired, so details
    // queried earlier survive a delete and re-add.
    auto [row, details] = from.Take(index);
    to.Append(std::move(row), std::move(details));
}

void Remove(UserTable& table, const std::string& name)
{
    if (const int index = table.Find(name); index >= 0)
        table.Take(index);
}

} // namespace

void GLUserData::Apply(const GLCommand& command)
{
    const std::string& name = command.subject;
    switch (command.effect) {
    case GLEffect::RenameUser:
        if (const int index = m_active.Find(name); index >= 0)
            m_active.Rename(index, command.value);
        break;
    case GLEffect::SetCredits:
        if (const int index = m_active.Find(name); index >= 0)
            m_active.SetCredits(index, command.value);
        break;
    case GLEffect::AdjustCredits:
        // The column text is reworked in tenths. For example, "12.5" with amount 10485760 KB adds
        // 104 tenths and gives "22.9".
        if (const int index = m_active.Find(name); index >= 0)
            m_active.SetCredits(index, glvalues::AdjustCreditsColumn(m_active.Row(index).credits, command.amount));
        break;
    case GLEffect::DeleteUser:
        Move(m_active, m_deleted, name);
        break;
    case GLEffect::ReAddUser:
        Move(m_deleted, m_active, name);
        break;
    case GLEffect::PurgeUser:
        Remove(m_deleted, name);
        break;
    case GLEffect::PurgeAll:
        m_deleted.Clear();
        break;
    case GLEffect::AddUser:
        if (m_active.Find(name) < 0)
            m_active.Append({name, command.value, "0", "0", "0.0"});
        break;
    default:
        break;
    }
}

} // namespace sitekeep
