// The commands of sitekeep-cli that need a glFTPD site: set-user, groups, stats, group-credits.
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/DaemonSession.h"
#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLSiteData.h"
#include "daemons/glftpd/GLUserData.h"
#include "daemons/glftpd/UserChange.h"

using namespace sitekeep;

namespace {

// FIELD=VALUE into the form: a record field, ip0 to ip9, or password.
void ApplyAssignment(GLUserRecord& form, const std::string& assignment)
{
    // equals == 0 refuses an empty key such as "=x"; an empty value such as "flags=" is allowed
    // and sets the field empty.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("'" + assignment + "' is not FIELD=VALUE");
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    // Exactly "ip" and one digit indexes form.ip from 0 to 9; "ip10" is longer and goes to the
    // field lookup instead.
    if (key.size() == 3 && key.compare(0, 2, "ip") == 0 && key[2] >= '0' && key[2] <= '9') {
        form.ip[static_cast<size_t>(key[2] - '0')] = value;
        return;
    }
    std::string* field = GLUserFieldByKey(form, key);
    // GLUserFieldByKey gives null for a key that is no record field.
    if (field == nullptr)
        throw UsageError("unknown FIELD '" + key + "'");
    *field = value;
}

// "password=-" takes the password from a line of standard input; a password given as it stands is
// kept, with a warning, since every local user can read it in the process list.
void ReadPassword(CliContext& ctx, std::vector<std::string>& assignments)
{
    constexpr std::string_view kKey = "password=";
    bool read = false;
    // Assignments are edited in place, so the line read replaces "-" in the vector that is applied
    // later.
    for (std::string& assignment : assignments) {
        if (!assignment.starts_with(kKey))
            continue;
        const std::string value = assignment.substr(kKey.size());
        // An empty "password=" shows no secret, so it draws no warning.
        if (value != "-") {
            if (!value.empty())
                ctx.WarnSecretInArguments("password=-");
            continue;
        }
        // A second "password=-" would need a second line from the same input; it is refused
        // instead.
        if (read)
            throw UsageError("password=- given twice");
        std::optional<std::string> line = ctx.ReadSecretLine("Password: ");
        // The end of the input with no line is a usage error, not an empty password.
        if (!line)
            throw UsageError("no password line on standard input");
        assignment = std::string(kKey) + *line;
        read = true;
    }
}

} // namespace

int CmdSetUser(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, CliContext::ServerGrammar({{"--dry-run"}, {}, {}}));
    ctx.ReadServerOptions(parsed);
    const auto& positional = parsed.Positional();
    // Fewer than two positionals lack SITE or NAME; exactly two lack the first FIELD=VALUE.
    if (positional.size() < 3)
        throw UsageError(positional.size() < 2 ? "missing SITE or NAME" : "missing FIELD=VALUE");
    // Every assignment is checked before logging on, and a password comes in before it too.
    std::vector<std::string> assignments(positional.begin() + 2, positional.end());
    ReadPassword(ctx, assignments);
    // Applying the assignments to an empty record only catches bad FIELD keys before any logon;
    // the values it gets are discarded.
    GLUserRecord check;
    for (const std::string& assignment : assignments)
        ApplyAssignment(check, assignment);

    const bool dryRun = parsed.Flag("--dry-run");
    // A dry run has no echo, so its output is only the planned texts.
    DaemonSession session(ctx, !dryRun);
    // A nonzero status is the logon's failure, already reported by the session.
    if (const int status = session.Open(positional[0], GlftpdOnly()))
        return status;
    GLUserData users(session.channel, session.Settings().usercommand, session.Settings().userscommand);
    const auto old = users.QueryUser(positional[1]);
    if (!old)
        return session.Fail("no user " + positional[1]);
    // The form starts from the user's current record, so fields not named keep their values;
    // assignments apply in order, so a repeated key takes its last value.
    GLUserRecord form = *old;
    for (const std::string& assignment : assignments)
        ApplyAssignment(form, assignment);
    const GLCommandPlan plan = BuildUserChange(*old, form);
    // Logs off before throwing, so a refused plan leaves no connection open.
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
    // Any command that AllAccepted does not count as accepted makes the exit status kExitReply.
    return session.Close(result.AllAccepted() ? kExitOk : kExitReply);
}

namespace {

ReadingResult GroupsQuery(Reading&, DaemonSession& session)
{
    GLGroupData groups(session.channel, session.Settings().groupscommand);
    if (!groups.LoadGroups())
        return ReadingResult::Failure(session.Fail("no groups listing"));
    std::vector<std::vector<std::string>> rows;
    for (const GroupRow& group : groups.Groups())
        rows.push_back({group.memberCount, group.name, group.description});
    // Private groups get "-" as their member count, so every row keeps three cells.
    for (const PrivateGroupRow& group : groups.PrivateGroups())
        rows.push_back({"-", group.name, group.description});
    return ReadingResult::Table({"members", "name", "description"}, std::move(rows));
}

// The statistics command's word, entries and group, checked before any logon.
struct StatisticsRequest
{
    StatisticsKind kind;
    std::string entries;
    std::string group;
};

StatisticsRequest ReadStatisticsRequest(const Reading& r)
{
    // Argument(0) is the first argument after SITE, the WORD.
    const auto kind = FindStatisticsKind(r.Argument(0));
    if (!kind)
        throw UsageError("unknown WORD '" + r.Argument(0) +
                         "'; one of DAYUP DAYDN WKUP WKDN MONTHUP MONTHDN ALUP ALDN GPWK GPWD GPAL GPAD");
    // --entries defaults to 10 and must lie from 1 to 100000; it is passed on as text.
    const std::string entries =
        std::to_string(ParseNumber(r.parsed.Value("--entries").value_or("10"), 1, 100000, "--entries"));
    const std::string group = r.parsed.Value("--group").value_or("<ALL>");
    // The group is sent as part of a command line, so a space, CR or LF, or an empty name, is
    // refused; without --group it is "<ALL>".
    if (group.find_first_of(" \r\n") != std::string::npos || group.empty())
        throw UsageError("--group takes one group name");
    return {*kind, entries, group};
}

ReadingResult StatsQuery(Reading& r, DaemonSession& session)
{
    const StatisticsRequest request = ReadStatisticsRequest(r);
    GLSiteData data(session.channel, session.Settings().swhocommand, session.Settings().userscommand);
    const auto sum = data.Statistics(request.kind, request.entries, request.group);
    if (!sum)
        return ReadingResult::Failure(session.Fail("statistics"));
    return ReadingResult::Table({"command", "megabytes", "sum"},
                                {{StatisticsCommand(request.kind, request.entries, request.group), std::to_string(*sum),
                                  FormatStatisticsSum(*sum)}});
}

ReadingResult GroupCreditsQuery(Reading&, DaemonSession& session)
{
    GLGroupData groups(session.channel, session.Settings().groupscommand);
    if (!groups.LoadGroups())
        return ReadingResult::Failure(session.Fail("no groups listing"));
    GLSiteData data(session.channel, session.Settings().swhocommand, session.Settings().userscommand);
    const auto credits = data.GroupCredits(groups.GroupNames());
    if (!credits)
        return ReadingResult::Failure(session.Fail("no users listing"));
    std::vector<std::vector<std::string>> rows;
    for (const GroupCreditsRow& row : credits->rows)
        rows.push_back({row.group, std::to_string(row.megabytes), row.text});
    // "(total)" cannot be a group: glFTPD group names hold letters, digits, "_", "-" and "." only.
    rows.push_back({"(total)", std::to_string(credits->totalMegabytes), credits->totalText});
    return ReadingResult::Table({"group", "megabytes", "credits"}, std::move(rows));
}

} // namespace

int CmdGroups(CliContext& ctx, const std::vector<std::string>& args)
{
    // A count of 1 means SITE is the only positional argument.
    Reading r(ctx, args, 1, "missing SITE");
    return r.Run(GlftpdOnly(), GroupsQuery);
}

int CmdStats(CliContext& ctx, const std::vector<std::string>& args)
{
    // A count of 2 means SITE and WORD, with --entries and --group taking values besides --format.
    Reading r(ctx, args, 2, "missing SITE or WORD", {{}, {"--format", "--entries", "--group"}, {}});
    // The request is read again by StatsQuery on each site; here only its errors matter, so the
    // result is discarded.
    ReadStatisticsRequest(r); // a bad WORD, --entries or --group is said before any logon
    return r.Run(GlftpdOnly(), StatsQuery);
}

int CmdGroupCredits(CliContext& ctx, const std::vector<std::string>& args)
{
    Reading r(ctx, args, 1, "missing SITE");
    return r.Run(GlftpdOnly(), GroupCreditsQuery);
}
