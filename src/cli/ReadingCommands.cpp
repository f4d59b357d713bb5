// The reading commands of sitekeep-cli that know several daemons: users and user (glFTPD, RaidenFTPD,
// ioFTPD) and who (every daemon).
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/DaemonSession.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserDetailsFetch.h"
#include "daemons/ioftpd/IOUserData.h"
#include "daemons/raidenftpd/RaidenUserData.h"
#include "watch/SessionReading.h"

using namespace sitekeep;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The columns of a table of glFTPD user records: every field of "user", then the ten masks.
std::vector<std::string> GlftpdRecordColumns()
{
    // The columns are the keys of GLUserFields in their order, followed by "ip0" through "ip9".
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
    // The values follow the same field order through the member pointers, and then every entry of
    // record.ip is appended.
    for (const GLUserField& field : GLUserFields())
        row.push_back(record.*field.member);
    row.insert(row.end(), record.ip.begin(), record.ip.end());
    return row;
}

// The records of names, queried pipelined where the site allows, as a table in the order of names.
// A name without a record is said on standard error and leaves the exit status 1.
ReadingResult GlftpdRecords(DaemonSession& session, GLUserData& users, const std::vector<std::string>& names)
{
    // There is one slot per name, filled by the callback at that name's index. So for names {a, b,
    // c} with b unanswered, the rows are a and c, and a "no user b" warning sets kExitReply.
    std::vector<std::optional<GLUserRecord>> records(names.size());
    const DetailsFetchResult result =
        QueryUserRecords(session.channel, users, names, {}, [&](int index, int, const GLUserRecord& record) {
            records[static_cast<size_t>(index)] = record;
        });
    // A dropped connection turns the whole result into a failure, with RunSummary's text, even if
    // some records had arrived.
    if (result.connectionLost)
        return ReadingResult::Failure(session.Fail("user records: " + RunSummary(result)));
    Rows rows;
    for (const std::optional<GLUserRecord>& record : records)
        if (record)
            rows.push_back(GlftpdRecordRow(*record));
    ReadingResult table = ReadingResult::Table(GlftpdRecordColumns(), std::move(rows));
    for (const std::string& name : result.unanswered)
        table.warnings.push_back(session.Site().name + ": no user " + name);
    if (!result.unanswered.empty())
        table.warningStatus = kExitReply;
    return table;
}

ReadingResult GlftpdUsers(Reading& r, DaemonSession& session)
{
    // Only the listing that was asked for is loaded: deleted users or active users.
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const bool deleted = r.parsed.Flag("--deleted");
    if (!users.LoadUserTables(deleted ? GLUserData::Listings::DeletedOnly : GLUserData::Listings::ActiveOnly))
        return ReadingResult::Failure(session.Fail("no users listing"));
    // table refers into users, which stays alive for the rest of the function.
    const UserTable& table = deleted ? users.DeletedUsers() : users.ActiveUsers();
    // With --details, each listed name goes through the pipelined record query instead of giving
    // the listing's five columns.
    if (r.parsed.Flag("--details")) {
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(table.Count()));
        for (const UserRow& row : table.Rows())
            names.push_back(row.name);
        return GlftpdRecords(session, users, names);
    }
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
    // The glFTPD who table is not asked for: the command prints session numbers and users only.
    return QueryOnline(session.channel, session.Daemon(), {session.Settings().swhocommand, {}});
}

// Any daemon that is not RaidenFtpd or IoFtpd is treated as glFTPD. Which daemons reach this point
// is decided by the list passed to Run.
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
    const std::vector<std::string> names = r.Arguments();
    // Several names: glFTPD's records as one table, the queries pipelined.
    if (names.size() > 1) {
        GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
        return GlftpdRecords(session, users, names);
    }
    const std::string& name = r.Argument(0);
    const std::string unknown = "no user " + name;
    switch (session.Daemon()) {
    case Daemon::RaidenFtpd: {
        RaidenUserData data(session.channel);
        if (!data.QueryUser(name))
            return ReadingResult::Failure(session.Fail(unknown));
        const RaidenUserRecord& record = data.Record();
        // The Raiden record adds its allowed and denied IP lists as named lists next to the
        // fields.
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
    // Each online session gives one row of its pid and user.
    for (const OnlineUser& user : *online)
        rows.push_back({user.pid, user.user});
    return ReadingResult::Table({"pid", "user"}, std::move(rows));
}

} // namespace

int CmdUsers(CliContext& ctx, const std::vector<std::string>& args)
{
    // The count 1 means only SITE, and with no more flag any extra positional is a usage error.
    Reading r(ctx, args, 1, "missing SITE", {{"--deleted", "--details"}, {"--format"}, {}});
    // Only glFTPD keeps deleted users, and only its users listing has a record query for every user.
    const bool glftpdOnly = r.parsed.Flag("--deleted") || r.parsed.Flag("--details");
    // The flags that only glFTPD supports limit the accepted daemons to glFTPD. Without them, the
    // daemons that have user pages are accepted.
    return r.Run(glftpdOnly ? GlftpdOnly() : WithUserPages(), UsersQuery);
}

int CmdUser(CliContext& ctx, const std::vector<std::string>& args)
{
    // The count 2 means SITE and NAME, and the more flag allows further names.
    Reading r(ctx, args, 2, "missing SITE or NAME", Reading::kFormatOnly, true);
    // This uses the same test as UserQuery: more than one name is glFTPD only.
    return r.Run(r.Arguments().size() > 1 ? GlftpdOnly() : WithUserPages(), UserQuery);
}

int CmdWho(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    return r.Run(AnyDaemon(), WhoQuery);
}
