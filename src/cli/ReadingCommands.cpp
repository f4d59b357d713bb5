// The reading commands of sitekeep-cli that know several daemons: users and user (glFTPD, RaidenFTPD,
// ioFTPD) and who (every daemon).
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/DaemonSession.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/ioftpd/IOUserData.h"
#include "daemons/raidenftpd/RaidenUserData.h"
#include "watch/SessionReading.h"

using namespace sitekeep;

namespace {

using Rows = std::vector<std::vector<std::string>>;

int GlftpdUsers(CliContext& ctx, Reading& r)
{
    DaemonSession& session = r.session;
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const bool deleted = r.parsed.Flag("--deleted");
    if (!users.LoadUserTables(deleted ? GLUserData::Listings::DeletedOnly : GLUserData::Listings::ActiveOnly))
        return session.Fail("no users listing");
    const UserTable& table = deleted ? users.DeletedUsers() : users.ActiveUsers();
    Rows rows;
    rows.reserve(static_cast<size_t>(table.Count()));
    for (const UserRow& row : table.Rows())
        rows.push_back({row.name, row.group, row.uploaded, row.downloaded, row.credits});
    CliOutput::Table(ctx.Out(), r.format, {"name", "group", "uploaded", "downloaded", "credits"}, rows);
    return session.Close(kExitOk);
}

int RaidenUsers(CliContext& ctx, Reading& r)
{
    RaidenUserData data(r.session.channel);
    if (!data.LoadUsers())
        return r.session.Fail("no user list");
    Rows rows;
    for (const RaidenMembership& user : data.Users())
        rows.push_back({user.user, user.groups});
    CliOutput::Table(ctx.Out(), r.format, {"name", "memberships"}, rows);
    return r.session.Close(kExitOk);
}

int IoftpdUsers(CliContext& ctx, Reading& r)
{
    IOUserData data(r.session.channel);
    if (!data.LoadUsers())
        return r.session.Fail("no users table");
    Rows rows;
    for (const IOUserRow& user : data.Users())
        rows.push_back({user.name, user.group, user.weekUp, user.weekDown});
    CliOutput::Table(ctx.Out(), r.format, {"name", "group", "week_up", "week_down"}, rows);
    return r.session.Close(kExitOk);
}

std::optional<std::vector<OnlineUser>> Sessions(DaemonSession& session)
{
    // The glFTPD who table is not asked for: the command prints session numbers and users only.
    return QueryOnline(session.channel, session.Daemon(), {session.Settings().swhocommand, {}});
}

} // namespace

int CmdUsers(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE", {{"--deleted"}, {"--format"}, {}});
    // Only glFTPD keeps deleted users.
    if (const int status = r.Open(r.parsed.Flag("--deleted") ? GlftpdOnly() : WithUserPages()))
        return status;
    switch (r.session.Daemon()) {
    case Daemon::RaidenFtpd:
        return RaidenUsers(ctx, r);
    case Daemon::IoFtpd:
        return IoftpdUsers(ctx, r);
    default:
        return GlftpdUsers(ctx, r);
    }
}

int CmdUser(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 2, "missing SITE or NAME");
    if (const int status = r.Open(WithUserPages()))
        return status;
    DaemonSession& session = r.session;
    const std::string& name = r.Argument(1);
    const std::string unknown = "no user " + name;
    switch (session.Daemon()) {
    case Daemon::RaidenFtpd: {
        RaidenUserData data(session.channel);
        if (!data.QueryUser(name))
            return session.Fail(unknown);
        const RaidenUserRecord& record = data.Record();
        CliOutput::Record(ctx.Out(), r.format, RaidenUserFields(record),
                          {{"allowed_ips", record.allowedIps}, {"denied_ips", record.deniedIps}});
        break;
    }
    case Daemon::IoFtpd: {
        IOUserData data(session.channel);
        if (!data.QueryUser(name))
            return session.Fail(unknown);
        CliOutput::Record(ctx.Out(), r.format, IOUserFields(data.Record()));
        break;
    }
    default: {
        GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
        const auto record = users.QueryUser(name);
        if (!record)
            return session.Fail(unknown);
        CliOutput::Fields fields;
        for (const GLUserField& field : GLUserFields())
            fields.emplace_back(field.key, (*record).*field.member);
        CliOutput::Record(ctx.Out(), r.format, fields, {{"ip", {record->ip.begin(), record->ip.end()}}});
        break;
    }
    }
    return session.Close(kExitOk);
}

int CmdWho(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    if (const int status = r.Open(AnyDaemon()))
        return status;
    const auto online = Sessions(r.session);
    if (!online)
        return r.session.Fail("no who table");
    Rows rows;
    for (const OnlineUser& user : *online)
        rows.push_back({user.pid, user.user});
    CliOutput::Table(ctx.Out(), r.format, {"pid", "user"}, rows);
    return r.session.Close(kExitOk);
}
