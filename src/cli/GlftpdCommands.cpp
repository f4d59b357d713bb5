// The glFTPD commands of sitekeep-cli: users, user, set-user, groups, who, stats, group-credits.
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/CliOutput.h"
#include "cli/StreamPane.h"
#include "daemons/Daemon.h"
#include "daemons/FtpSiteChannel.h"
#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLSiteData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserChange.h"
#include "net/FtpControl.h"

#include <ostream>

using namespace sitekeep;

namespace {

// One logon to a glFTPD site for one command. Data commands print only their data: what the
// connection would echo is dropped, and failures go to standard error. set-user echoes its commands
// and replies as "run" does.
class GlftpdSession
{
public:
    GlftpdSession(CliContext& ctx, bool echo) : m_ctx(ctx), m_pane(echo ? ctx.Out() : m_dropped, ctx.Err()) {}

    // Finds the site, checks that it is a glFTPD site (a usage error otherwise) and logs on. 0 when
    // logged on, else the exit status. The command has read its server options (ReadServerOptions).
    int Open(const std::string& siteName)
    {
        m_ctx.Open();
        m_site = m_ctx.FindSite(siteName);
        if (DaemonFromName(m_site.ftpd) != Daemon::GlFtpd)
            throw UsageError("'" + m_site.name + "' is a " + (m_site.ftpd.empty() ? "site" : m_site.ftpd + " site") +
                             ": this command needs a glFTPD site");
        ftp.SetConsolePane(&m_pane);
        m_ctx.Prepare(ftp);
        return ftp.Connect(m_site) ? kExitOk : m_ctx.LogOnFailed(m_site, ftp);
    }

    // Ends the command after a step that gave nothing: says why and logs off. The exit status is 2
    // when the connection was lost or the time ran out, else 1.
    int Fail(const std::string& what)
    {
        const int status = m_ctx.Failed(ftp, m_site.name + ": " + what);
        return Close(status);
    }

    int Close(int status)
    {
        ftp.Disconnect();
        return status;
    }

    const SiteEntry& Site() const { return m_site; }
    const AppSettings& Settings() { return m_ctx.Settings(); }

    FtpControl ftp;
    FtpSiteChannel channel{ftp};

private:
    CliContext& m_ctx;
    std::ostream m_dropped{nullptr};
    StreamPane m_pane;
    SiteEntry m_site;
};

const CliArgs::Grammar kFormatOnly{{}, {"--format"}, {}};

// What the reading commands share: their options (with those of every command that talks to a
// server), exactly count positional arguments (SITE first), and the logon.
struct Reading
{
    Reading(CliContext& ctx, const std::vector<std::string>& args, size_t count, const char* missing,
            const CliArgs::Grammar& grammar = kFormatOnly)
        : parsed(args, CliContext::ServerGrammar(grammar)), format(CliOutput::ParseFormat(parsed.Value("--format"))),
          session(ctx, false)
    {
        ctx.ReadServerOptions(parsed);
        if (parsed.Positional().size() < count)
            throw UsageError(missing);
        if (parsed.Positional().size() > count)
            throw UsageError("unexpected argument '" + parsed.Positional()[count] + "'");
    }

    const std::string& Argument(size_t index) const { return parsed.Positional()[index]; }
    // 0 when logged on, else the exit status.
    int Open() { return session.Open(Argument(0)); }

    CliArgs parsed;
    CliOutput::Format format;
    GlftpdSession session;
};

std::vector<std::pair<std::string, std::string>> RecordFields(const GLUserRecord& record)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (const GLUserField& field : GLUserFields())
        fields.emplace_back(field.key, record.*field.member);
    return fields;
}

// FIELD=VALUE into the form: a record field, ip0 to ip9, or password.
void ApplyAssignment(GLUserRecord& form, const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("'" + assignment + "' is not FIELD=VALUE");
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    if (key.size() == 3 && key.compare(0, 2, "ip") == 0 && key[2] >= '0' && key[2] <= '9') {
        form.ip[static_cast<size_t>(key[2] - '0')] = value;
        return;
    }
    std::string* field = GLUserFieldByKey(form, key);
    if (field == nullptr)
        throw UsageError("unknown FIELD '" + key + "'");
    *field = value;
}

} // namespace

int CmdUsers(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE", {{"--deleted"}, {"--format"}, {}});
    if (const int status = r.Open())
        return status;
    GlftpdSession& session = r.session;
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const bool deleted = r.parsed.Flag("--deleted");
    if (!users.LoadUserTables(deleted ? GLUserData::Listings::DeletedOnly : GLUserData::Listings::ActiveOnly))
        return session.Fail("no users listing");
    const UserTable& table = deleted ? users.DeletedUsers() : users.ActiveUsers();
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<size_t>(table.Count()));
    for (const UserRow& row : table.Rows())
        rows.push_back({row.name, row.group, row.uploaded, row.downloaded, row.credits});
    CliOutput::Table(ctx.Out(), r.format, {"name", "group", "uploaded", "downloaded", "credits"}, rows);
    return session.Close(kExitOk);
}

int CmdUser(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 2, "missing SITE or NAME");
    if (const int status = r.Open())
        return status;
    GlftpdSession& session = r.session;
    const std::string& name = r.Argument(1);
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const auto record = users.QueryUser(name);
    if (!record)
        return session.Fail("no user " + name);
    CliOutput::Record(ctx.Out(), r.format, RecordFields(*record), "ip", {record->ip.begin(), record->ip.end()});
    return session.Close(kExitOk);
}

int CmdSetUser(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, CliContext::ServerGrammar({{"--dry-run"}, {}, {}}));
    ctx.ReadServerOptions(parsed);
    const auto& positional = parsed.Positional();
    if (positional.size() < 3)
        throw UsageError(positional.size() < 2 ? "missing SITE or NAME" : "missing FIELD=VALUE");
    // Every assignment is checked before logging on.
    GLUserRecord check;
    for (size_t i = 2; i < positional.size(); ++i)
        ApplyAssignment(check, positional[i]);

    const bool dryRun = parsed.Flag("--dry-run");
    GlftpdSession session(ctx, !dryRun);
    if (const int status = session.Open(positional[0]))
        return status;
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const auto old = users.QueryUser(positional[1]);
    if (!old)
        return session.Fail("no user " + positional[1]);
    GLUserRecord form = *old;
    for (size_t i = 2; i < positional.size(); ++i)
        ApplyAssignment(form, positional[i]);
    const GLCommandPlan plan = BuildUserChange(*old, form);
    if (plan.Refused()) {
        session.Close(kExitOk);
        throw UsageError(plan.refusal);
    }
    if (dryRun) {
        for (const std::string& text : ShownTexts(plan))
            ctx.Out() << CliOutput::TerminalText(text) << '\n';
        return session.Close(kExitOk);
    }
    GLGroupData groups(session.channel, session.Settings().groupscommand);
    GLCommandRunner runner(session.channel, users, groups);
    const RunResult result = runner.Run(plan);
    if (result.connectionLost)
        return session.Fail("changing " + positional[1]);
    return session.Close(result.AllAccepted() ? kExitOk : kExitReply);
}

int CmdGroups(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    if (const int status = r.Open())
        return status;
    GlftpdSession& session = r.session;
    GLGroupData groups(session.channel, session.Settings().groupscommand);
    if (!groups.LoadGroups())
        return session.Fail("no groups listing");
    std::vector<std::vector<std::string>> rows;
    for (const GroupRow& group : groups.Groups())
        rows.push_back({group.memberCount, group.name, group.description});
    for (const PrivateGroupRow& group : groups.PrivateGroups())
        rows.push_back({"-", group.name, group.description});
    CliOutput::Table(ctx.Out(), r.format, {"members", "name", "description"}, rows);
    return session.Close(kExitOk);
}

int CmdWho(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    if (const int status = r.Open())
        return status;
    GlftpdSession& session = r.session;
    GLSiteData data(session.channel, session.Settings().swhocommand, session.Settings().userscommand);
    const auto online = data.Online();
    if (!online)
        return session.Fail("no who table");
    std::vector<std::vector<std::string>> rows;
    for (const OnlineUser& user : *online)
        rows.push_back({user.pid, user.user});
    CliOutput::Table(ctx.Out(), r.format, {"pid", "user"}, rows);
    return session.Close(kExitOk);
}

int CmdStats(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 2, "missing SITE or WORD", {{}, {"--format", "--entries", "--group"}, {}});
    const auto kind = FindStatisticsKind(r.Argument(1));
    if (!kind)
        throw UsageError("unknown WORD '" + r.Argument(1) +
                         "'; one of DAYUP DAYDN WKUP WKDN MONTHUP MONTHDN ALUP ALDN GPWK GPWD GPAL GPAD");
    const std::string entries =
        std::to_string(ParseNumber(r.parsed.Value("--entries").value_or("10"), 1, 100000, "--entries"));
    const std::string group = r.parsed.Value("--group").value_or("<ALL>");
    if (group.find_first_of(" \r\n") != std::string::npos || group.empty())
        throw UsageError("--group takes one group name");
    if (const int status = r.Open())
        return status;
    GlftpdSession& session = r.session;
    GLSiteData data(session.channel, session.Settings().swhocommand, session.Settings().userscommand);
    const auto sum = data.Statistics(*kind, entries, group);
    if (!sum)
        return session.Fail("statistics");
    CliOutput::Table(ctx.Out(), r.format, {"command", "megabytes", "sum"},
                     {{StatisticsCommand(*kind, entries, group), std::to_string(*sum), FormatStatisticsSum(*sum)}});
    return session.Close(kExitOk);
}

int CmdGroupCredits(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    if (const int status = r.Open())
        return status;
    GlftpdSession& session = r.session;
    GLGroupData groups(session.channel, session.Settings().groupscommand);
    if (!groups.LoadGroups())
        return session.Fail("no groups listing");
    GLSiteData data(session.channel, session.Settings().swhocommand, session.Settings().userscommand);
    const auto credits = data.GroupCredits(groups.GroupNames());
    if (!credits)
        return session.Fail("no users listing");
    std::vector<std::vector<std::string>> rows;
    for (const GroupCreditsRow& row : credits->rows)
        rows.push_back({row.group, std::to_string(row.megabytes), row.text});
    // "(total)" cannot be a group: glFTPD group names hold letters, digits, "_", "-" and "." only.
    rows.push_back({"(total)", std::to_string(credits->totalMegabytes), credits->totalText});
    CliOutput::Table(ctx.Out(), r.format, {"group", "megabytes", "credits"}, rows);
    return session.Close(kExitOk);
}
