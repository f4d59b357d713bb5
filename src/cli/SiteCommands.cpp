/*
 * Manages the stored sites: sites prints each stored entry as a tab-separated line, add-site
 * builds an entry from options plus a password line read from standard input, and remove-site
 * deletes one entry. Every command checks its arguments before calling ctx.Open and touching the
 * store. When the keyring setting is on, add-site puts the password in the keyring and clears it
 * from the entry. A failed write makes add-site forget that keyring entry. remove-site forgets the
 * keyring entry only after the delete has been written.
 */
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "daemons/Daemon.h"

#include <ostream>

namespace {

void RefuseLineBreaks(const std::string& value, const std::string& what)
{
    if (value.find_first_of("\r\n") != std::string::npos)
        throw UsageError(what + " must not contain a line break");
}

} // namespace

int CmdSites(CliContext& ctx, const std::vector<std::string>& args)
{
    // The empty grammar accepts no options at all, and the next check refuses any positional.
    CliArgs parsed(args, {});
    if (!parsed.Positional().empty())
        throw UsageError("sites takes no arguments");
    ctx.Open();
    SiteStore& store = ctx.Store();
    for (int i = 0; i < store.GetSiteCount(); ++i) {
        SiteEntry s = store.GetSiteByIndex(i);
        // The fields print in this order: id, name, host, port, user, daemon. They are not
        // escaped, so a tab inside a field would shift the columns.
        ctx.Out() << s.id << '\t' << s.name << '\t' << s.ip << '\t' << s.port << '\t' << s.user << '\t' << s.ftpd
                  << '\n';
    }
    return kExitOk;
}

int CmdAddSite(CliContext& ctx, const std::vector<std::string>& args)
{
    const CliArgs::Grammar grammar{{"--passive", "--anti-idle", "--tls", "--one-at-a-time"},
                                   {"--name", "--host", "--port", "--user", "--daemon", "--path", "--pipeline-window"},
                                   {}};
    CliArgs parsed(args, grammar);
    if (!parsed.Positional().empty())
        throw UsageError("unexpected argument '" + parsed.Positional().front() + "'");
    SiteEntry site;
    site.name = parsed.Required("--name");
    site.ip = parsed.Required("--host");
    site.port = parsed.Required("--port");
    site.user = parsed.Required("--user");
    site.ftpd = parsed.Required("--daemon");
    site.defPath = parsed.Value("--path").value_or("");
    // The stored flags are integers, 1 for on and 0 for off.
    site.passive = parsed.Flag("--passive") ? 1 : 0;
    site.aidle = parsed.Flag("--anti-idle") ? 1 : 0;
    site.security = parsed.Flag("--tls") ? sitekeep::Security::ExplicitTls : sitekeep::Security::None;
    // "Pipelined queries": on unless --one-at-a-time, with the window given or the default.
    site.pipelined = parsed.Flag("--one-at-a-time") ? 0 : 1;
    // A window only makes sense with pipelining on, so giving it together with --one-at-a-time is
    // refused. The value must lie between 2 and kMaxPipelineWindow.
    if (std::optional<std::string> window = parsed.Value("--pipeline-window")) {
        if (!site.pipelined)
            throw UsageError("--pipeline-window and --one-at-a-time exclude each other");
        site.pipelineWindow =
            static_cast<int32_t>(ParseNumber(*window, 2, SiteEntry::kMaxPipelineWindow, "--pipeline-window"));
    }
    // Required only makes sure the option was given, so empty values are refused here.
    if (site.name.empty() || site.ip.empty() || site.user.empty())
        throw UsageError("--name, --host and --user must not be empty");
    // A leading '#' is kept for ids, so a name like "#3" could not be told apart from an id.
    if (site.name[0] == '#')
        throw UsageError("a site name must not start with '#', which marks an id");
    // The port is only range-checked, from 1 to 65535. The parsed number is thrown away and the
    // text is stored as given.
    ParseNumber(site.port, 1, 65535, "--port");
    // The daemon name must map to a known daemon; NotConnected means it did not.
    if (sitekeep::DaemonFromName(site.ftpd) == sitekeep::Daemon::NotConnected)
        throw UsageError("--daemon must be one of " + DaemonNameList() + ", not '" + site.ftpd + "'");
    // The default path is checked as well, even when it is the empty value_or default.
    for (const auto& [value, what] :
         {std::pair{site.name, "--name"}, {site.ip, "--host"}, {site.user, "--user"}, {site.defPath, "--path"}})
        RefuseLineBreaks(value, what);

    // The password comes from standard input only, so it never shows in a process list or a history.
    std::optional<std::string> password = ctx.ReadSecretLine("Password: ");
    if (!password)
        throw UsageError("no password line on standard input");
    site.passw = *password;

    ctx.Open();
    // With the keyring on, the entry keeps only what StoreInKeyring returned, and the password is
    // cleared before the entry is saved.
    if (ctx.Settings().keyring) {
        site.keyring = ctx.StoreInKeyring(site, site.passw);
        site.passw.clear();
    }
    SiteStore& store = ctx.Store();
    bool saved = store.AddSite(site);
    // The printed id is read from the last entry in the store after AddSite. This is read even
    // when the save failed, but it is only used on success.
    SiteEntry added = store.GetSiteByIndex(store.GetSiteCount() - 1);
    if (!saved) {
        // Undoes any keyring entry made above, so a failed save leaves no stored password behind.
        ctx.ForgetKeyringEntry(site);
        ctx.Err() << "sitekeep-cli: could not write " << store.Directory() << "sites\n";
        return kExitReply;
    }
    ctx.Out() << added.id << '\n';
    return kExitOk;
}

int CmdRemoveSite(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, {});
    if (parsed.Positional().size() != 1)
        throw UsageError("remove-site takes one SITE");
    ctx.Open();
    SiteEntry site = ctx.FindSite(parsed.Positional().front());
    // The site is deleted by id. Its keyring entry is forgotten only once the store has been
    // written, so a failed write keeps both.
    if (!ctx.Store().DeleteSite(site.id)) {
        ctx.Err() << "sitekeep-cli: could not write " << ctx.Store().Directory() << "sites\n";
        return kExitReply;
    }
    ctx.ForgetKeyringEntry(site);
    return kExitOk;
}
