/*
 * Implements the single-site server commands: run sends a list of commands, ls prints one
 * directory listing as a tab-separated table, and get downloads one file into a local directory.
 * Each command checks its positionals and commands before anything connects, then calls ctx.Open,
 * finds the site and connects an FtpControl whose console output goes to a StreamPane over the
 * context's streams. ReadCommands is also used by the play command, and "-" as the only command
 * makes it read the commands from standard input. After a failed step, Fail reports through
 * ctx.Failed and then disconnects.
 */
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/CliOutput.h"
#include "cli/StreamPane.h"
#include "net/CommandText.h"
#include "net/FtpControl.h"

#include <algorithm>
#include <ostream>
#include <sys/stat.h>

namespace {

// Commands come from the command line, so a line break or an empty command is a usage error rather
// than something to find out after logging on.
void CheckCommands(const std::vector<std::string>& commands)
{
    // An empty list is refused. Each command is refused if it holds CR or LF or is made only of
    // spaces; an empty string counts too, since find_first_not_of then returns npos.
    if (commands.empty())
        throw UsageError("no COMMAND given");
    for (const std::string& c : commands) {
        if (c.find_first_of("\r\n") != std::string::npos)
            throw UsageError("a COMMAND must not contain a line break");
        if (c.find_first_not_of(' ') == std::string::npos)
            throw UsageError("a COMMAND must not be empty");
    }
}

// Listing columns may be shorter than the entry count, so a missing cell prints as empty instead
// of being read out of range.
std::string At(const sitekeep::TextColumn& column, size_t i)
{
    return i < column.size() ? CliOutput::TsvCell(std::string(column[i])) : std::string();
}

// Ends a command after a failed step: says why, and QUIT when still connected.
int Fail(CliContext& ctx, FtpControl& ftp, const std::string& what)
{
    // The status comes from ctx.Failed before Disconnect, so the reason is taken from the
    // connection as it stands when the step failed.
    const int status = ctx.Failed(ftp, what);
    ftp.Disconnect();
    return status;
}

} // namespace

std::vector<std::string> ReadCommands(CliContext& ctx, std::vector<std::string> commands)
{
    // "-" as the only command reads lines from standard input and drops blank or space-only lines,
    // so "STAT", "  ", "HELP" gives two commands. If nothing is left, that is a usage error.
    if (commands.size() == 1 && commands.front() == "-") {
        commands.clear();
        for (std::string& line : ctx.ReadSecretLines("Commands, one a line; end with Ctrl-D:\n"))
            if (line.find_first_not_of(' ') != std::string::npos)
                commands.push_back(std::move(line));
        if (commands.empty())
            throw UsageError("no COMMAND on standard input");
        CheckCommands(commands);
        return commands;
    }
    // "-" mixed with other commands is refused, because standard input could then only fill part
    // of the list.
    if (std::find(commands.begin(), commands.end(), "-") != commands.end())
        throw UsageError("COMMAND - reads every command from standard input and stands alone");
    CheckCommands(commands);
    // A command that MaskSecrets would change holds something secret, so the user is warned and
    // pointed at "COMMAND -" instead.
    if (std::any_of(commands.begin(), commands.end(),
                    [](const std::string& c) { return sitekeep::MaskSecrets(c) != c; }))
        ctx.WarnSecretInArguments("COMMAND -");
    return commands;
}

int CmdRun(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, CliContext::ServerGrammar({{"--raw"}, {}, {}}));
    ctx.ReadServerOptions(parsed);
    std::vector<std::string> rest = parsed.Positional();
    if (rest.empty())
        throw UsageError("missing SITE");
    // The commands are read and checked before ctx.Open and FindSite, so a bad command fails
    // before the store is touched or any logon.
    const std::vector<std::string> commands = ReadCommands(ctx, {rest.begin() + 1, rest.end()});
    ctx.Open();
    SiteEntry site = ctx.FindSite(rest.front());

    FtpControl ftp;
    StreamPane pane(ctx.Out(), ctx.Err());
    ftp.SetConsolePane(&pane);
    ctx.Prepare(ftp);
    if (!ftp.Connect(site))
        return ctx.LogOnFailed(site, ftp);
    int status = kExitOk;
    for (const std::string& command : commands) {
        // --raw sends the text as given; otherwise it goes as a site command. A refused reply does
        // not stop the loop, and later commands still run.
        bool ok = parsed.Flag("--raw") ? ftp.SendCommandUnrecorded(command, true, false)
                                       : ftp.SendSiteCommandUnrecorded(command, true, false);
        // Only a dropped connection ends the run early. A refused reply while still connected sets
        // kExitReply and the loop moves on.
        if (!ok && !ftp.m_connected)
            return ctx.Failed(ftp, site.name);
        if (!ok)
            status = kExitReply;
    }
    ftp.Disconnect();
    return status;
}

int CmdLs(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, CliContext::ServerGrammar({}));
    ctx.ReadServerOptions(parsed);
    const std::vector<std::string>& rest = parsed.Positional();
    if (rest.empty() || rest.size() > 2)
        throw UsageError("ls takes SITE and an optional PATH");
    if (rest.size() == 2 && rest[1].find_first_of("\r\n") != std::string::npos)
        throw UsageError("PATH must not contain a line break");
    ctx.Open();
    SiteEntry site = ctx.FindSite(rest[0]);

    FtpControl ftp;
    StreamPane pane(ctx.Err(), ctx.Err()); // standard output carries the listing only
    ftp.SetConsolePane(&pane);
    ctx.Prepare(ftp);
    if (!ftp.Connect(site))
        return ctx.LogOnFailed(site, ftp);
    // With a PATH, CWD runs first, and a refused CWD ends the command, naming the path.
    if (rest.size() == 2 && !ftp.SendCommandUnrecorded("CWD " + rest[1], false, false))
        return Fail(ctx, ftp, rest[1]);
    if (!ftp.ListDirectory(false))
        return Fail(ctx, ftp, "listing failed");
    std::ostream& out = ctx.Out();
    out << "name\tsize\tmodified\tday\towner\tgroup\tattributes\n";
    // One row per entry up to m_entryCount, with the seven columns in the header's order.
    for (size_t i = 0; i < static_cast<size_t>(ftp.m_entryCount); ++i)
        out << At(ftp.m_listNames, i) << '\t' << At(ftp.m_listSizes, i) << '\t' << At(ftp.m_listDates, i) << '\t'
            << At(ftp.m_listTimes, i) << '\t' << At(ftp.m_listOwners, i) << '\t' << At(ftp.m_listGroups, i) << '\t'
            << At(ftp.m_listAttributes, i) << '\n';
    out.flush();
    ftp.Disconnect();
    return kExitOk;
}

int CmdGet(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, CliContext::ServerGrammar({}));
    ctx.ReadServerOptions(parsed);
    const std::vector<std::string>& rest = parsed.Positional();
    if (rest.size() != 3)
        throw UsageError("get takes SITE REMOTE LOCALDIR");
    const std::string& remote = rest[1];
    std::string localDir = rest[2];
    if (remote.find_first_of("\r\n") != std::string::npos)
        throw UsageError("REMOTE must not contain a line break");
    struct stat st
    {
    };
    // The directory is checked before connecting, so a bad LOCALDIR costs no logon. An empty
    // LOCALDIR fails stat here, so back() below never sees an empty string.
    if (::stat(localDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw UsageError("LOCALDIR '" + localDir + "' is not a directory");
    // A trailing '/' is added so that, for example, "dl" becomes "dl/" before it goes to
    // RetrieveFile.
    if (localDir.back() != '/')
        localDir += '/';
    ctx.Open();
    SiteEntry site = ctx.FindSite(rest[0]);

    FtpControl ftp;
    StreamPane pane(ctx.Err(), ctx.Err());
    ftp.SetConsolePane(&pane);
    ctx.Prepare(ftp);
    if (!ftp.Connect(site))
        return ctx.LogOnFailed(site, ftp);
    if (!ftp.RetrieveFile(remote, true, localDir))
        return Fail(ctx, ftp, remote);
    ftp.Disconnect();
    return kExitOk;
}
