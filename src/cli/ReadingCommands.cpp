// The reading commands of sitekeep-cli that know several daemons: users and user (glFTPD, RaidenFTPD,
// ioFTPD) and who (every daemon).
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/DaemonSession.h"
#include "daemons/WhoRows.h"
#include "daemons/glftpd/GLSiteData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/ioftpd/IOUserData.h"
#include "daemons/raidenftpd/RaidenUserData.h"

using namespace sitekeep;

namespace {

using Rows = std::vector<std::vector<std::string>>;

ReadingResult GlftpdUsers(Reading& r, DaemonSession& session)
{
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const bool deleted = r.parsed.Flag("--deleted");
    if (!users.LoadUserTables(deleted ? GLUserData::Listings::DeletedOnly : GLUserData::Listings::ActiveOnly))
        return ReadingResult::Failure(session.Fail("no users listing"));
    const UserTable& table = deleted ? users.DeletedUsers() : users.ActiveUsers();
    Rows rows;
    rows.reserve(static_cast<size_t>(table.Count()));
    for (const UserRow& row : table.Rows())
        rows.push_back({row.name, row.group, row.uploaded, row.downloaded, row.credits});
    return ReadingResult::Table({"name", "group", "uploaded", "downloaded", "credits"}, std::move(rows));
}

ReadingResult RaidenUsers(DaemonSession& session)
{
    RaidenUserData data(session.channel);
    if (!data.LoadUsers())
        return ReadingResult::Failure(session.Fail("no user list"));
    Rows rows;
    for (const RaidenMembership& user : data.Users())
        rows.push_back({user.user, user.groups});
    return ReadingResult::Table({"name", "memberships"}, std::move(rows));
}

ReadingResult IoftpdUsers(DaemonSession& session)
{
    IOUserData data(session.channel);
    if (!data.LoadUsers())
        return ReadingResult::Failure(session.Fail("no users table"));
    Rows rows;
    for (const IOUserRow& user : data.Users())
        rows.push_back({user.name, user.group, user.weekUp, user.weekDown});
    return ReadingResult::Table({"name", "group", "week_up", "week_down"}, std::move(rows));
}

std::optional<std::vector<OnlineUser>> Sessions(DaemonSession& session)
{
    switch (session.Daemon()) {
    case Daemon::GlFtpd:
        return GLSiteData(session.channel, session.Settings().swhocommand, session.Settings().userscommand).Online();
    case Daemon::RaidenFtpd: {
        // RaidenFTPD's table names the users only.
        const auto names = RaidenUserData(session.channel).QueryOnlineUsers();
        if (!names)
            return std::nullopt;
        std::vector<OnlineUser> users;
        for (const std::string& name : *names)
            users.push_back({std::string(), name});
        return users;
    }
    default:
        return QueryWhoRows(session.channel);
    }
}

ReadingResult UsersQuery(Reading& r, DaemonSession& session)
{
    switch (session.Daemon()) {
    case Daemon::RaidenFtpd:
        return RaidenUsers(session);
    case Daemon::IoFtpd:
        return IoftpdUsers(session);
    default:
        return GlftpdUsers(r, session);
    }
}

ReadingResult UserQuery(Reading& r, DaemonSession& session)
{
    const std::string& name = r.Argument(0);
    const std::string unknown = "no user " + name;
    switch (session.Daemon()) {
    case Daemon::RaidenFtpd: {
        RaidenUserData data(session.channel);
        if (!data.QueryUser(name))
            return ReadingResult::Failure(session.Fail(unknown));
        const RaidenUserRecord& record = data.Record();
        return ReadingResult::Record(RaidenUserFields(record),
                                     {{"allowed_ips", record.allowedIps}, {"denied_ips", record.deniedIps}});
    }
    case Daemon::IoFtpd: {
        IOUserData data(session.channel);
        if (!data.QueryUser(name))
            return ReadingResult::Failure(session.Fail(unknown));
        return ReadingResult::Record(IOUserFields(data.Record()));
    }
    default: {
        GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
        const auto record = users.QueryUser(name);
        if (!record)
            return ReadingResult::Failure(session.Fail(unknown));
        CliOutput::Fields fields;
        for (const GLUserField& field : GLUserFields())
            fields.emplace_back(field.key, (*record).*field.member);
        return ReadingResult::Record(fields, {{"ip", {record->ip.begin(), record->ip.end()}}});
    }
    }
}

ReadingResult WhoQuery(Reading&, DaemonSession& session)
{
    const auto online = Sessions(session);
    if (!online)
        return ReadingResult::Failure(session.Fail("no who table"));
    Rows rows;
    for (const OnlineUser& user : *online)
        rows.push_back({user.pid, user.user});
    return ReadingResult::Table({"pid", "user"}, std::move(rows));
}

} // namespace

int CmdUsers(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE", {{"--deleted"}, {"--format"}, {}});
    // Only glFTPD keeps deleted users.
    return r.Run(r.parsed.Flag("--deleted") ? GlftpdOnly() : WithUserPages(), UsersQuery);
}

int CmdUser(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 2, "missing SITE or NAME");
    return r.Run(WithUserPages(), UserQuery);
}

int CmdWho(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    return r.Run(AnyDaemon(), WhoQuery);
}
