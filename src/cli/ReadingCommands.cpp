// The reading commands of sitekeep-cli that know several daemons: users and user (glFTPD, RaidenFTPD,
// ioFTPD) and who (every daemon).
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/DaemonSession.h"
#include "daemons/WhoRows.h"
#include "daemons/glftpd/GLSiteData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserDetailsFetch.h"
#include "daemons/ioftpd/IOUserData.h"
#include "daemons/raidenftpd/RaidenUserData.h"

using namespace sitekeep;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The columns of a table of glFTPD user records: every field of "user", then the ten masks.
std::vector<std::string> GlftpdRecordColumns()
{
    std::vector<std::string> columns;
    for (const GLUserField& field : GLUserFields())
        columns.emplace_back(field.key);
    for (int i = 0; i < 10; ++i)
        columns.push_back("ip" + std::to_string(i));
    return columns;
}

std::vector<std::string> GlftpdRecordRow(const GLUserRecord& record)
{
    std::vector<std::string> row;
    for (const GLUserField& field : GLUserFields())
        row.push_back(record.*field.member);
    row.insert(row.end(), record.ip.begin(), record.ip.end());
    return row;
}

// The records of names, queried pipelined where the site allows, as a table in the order of names.
// A name without a record is said on standard error and leaves the exit status 1.
int GlftpdRecords(CliContext& ctx, Reading& r, GLUserData& users, const std::vector<std::string>& names)
{
    DaemonSession& session = r.session;
    std::vector<std::optional<GLUserRecord>> records(names.size());
    const DetailsFetchResult result =
        QueryUserRecords(session.channel, users, names, {}, [&](int index, int, const GLUserRecord& record) {
            records[static_cast<size_t>(index)] = record;
        });
    if (result.connectionLost)
        return session.Fail("user records: " + RunSummary(result));
    Rows rows;
    for (const std::optional<GLUserRecord>& record : records)
        if (record)
            rows.push_back(GlftpdRecordRow(*record));
    CliOutput::Table(ctx.Out(), r.format, GlftpdRecordColumns(), rows);
    for (const std::string& name : result.unanswered)
        ctx.Err() << "sitekeep-cli: " << CliOutput::TerminalText(session.Site().name + ": no user " + name) << "\n";
    return session.Close(result.unanswered.empty() ? kExitOk : kExitReply);
}

int GlftpdUsers(CliContext& ctx, Reading& r)
{
    DaemonSession& session = r.session;
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const bool deleted = r.parsed.Flag("--deleted");
    if (!users.LoadUserTables(deleted ? GLUserData::Listings::DeletedOnly : GLUserData::Listings::ActiveOnly))
        return session.Fail("no users listing");
    const UserTable& table = deleted ? users.DeletedUsers() : users.ActiveUsers();
    if (r.parsed.Flag("--details")) {
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(table.Count()));
        for (const UserRow& row : table.Rows())
            names.push_back(row.name);
        return GlftpdRecords(ctx, r, users, names);
    }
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

} // namespace

int CmdUsers(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE", {{"--deleted", "--details"}, {"--format"}, {}});
    // Only glFTPD keeps deleted users, and only its users listing has a record query for every user.
    const bool glftpdOnly = r.parsed.Flag("--deleted") || r.parsed.Flag("--details");
    if (const int status = r.Open(glftpdOnly ? GlftpdOnly() : WithUserPages()))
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
    Reading r(ctx, args, 2, "missing SITE or NAME", Reading::kFormatOnly, true);
    const std::vector<std::string> names(r.parsed.Positional().begin() + 1, r.parsed.Positional().end());
    // Several names: glFTPD's records as one table, the queries pipelined.
    if (const int status = r.Open(names.size() > 1 ? GlftpdOnly() : WithUserPages()))
        return status;
    DaemonSession& session = r.session;
    if (names.size() > 1) {
        GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
        return GlftpdRecords(ctx, r, users, names);
    }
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
