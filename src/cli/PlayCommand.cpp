// sitekeep-cli play: a command list on several sites, up to --parallel of them at once.
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/CliOutput.h"
#include "cli/SitePane.h"
#include "cli/SiteSelection.h"
#include "commands/ParallelPlay.h"
#include "commands/SitePasswords.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>

namespace {

// What a site's end says on standard error, and the exit status it stands for.
int SiteEnd(const CliContext& ctx, const PlayedSite& site, SitePane& pane)
{
    // The site name is passed through TerminalText before it goes into any message.
    const std::string name = CliOutput::TerminalText(site.name);
    // The deadline check comes before the outcome switch. A site that did not finish once time is
    // up is reported as out of time instead of unreachable, lost or stopped.
    if (site.outcome != PlayedSite::Outcome::Played && ctx.OutOfTime()) {
        pane.Error(ctx.OutOfTimeLine(name));
        return kExitConnect;
    }
    switch (site.outcome) {
    case PlayedSite::Outcome::Unreachable:
        pane.Error("sitekeep-cli: cannot log on to " + name + ": " + CliOutput::TerminalText(site.status) + "\n");
        return kExitConnect;
    case PlayedSite::Outcome::Lost:
        pane.Error("sitekeep-cli: " + name + ": " + CliOutput::TerminalText(site.status) + "\n");
        return kExitConnect;
    case PlayedSite::Outcome::Stopped:
        pane.Error("sitekeep-cli: " + name + ": play stopped\n");
        return kExitConnect;
    case PlayedSite::Outcome::Played:
        break;
    }
    // A site that played fully gives kExitReply when any reply failed, and kExitOk otherwise.
    return site.failedReplies > 0 ? kExitReply : kExitOk;
}

void PrintSummary(std::ostream& err, const PlayReport& report)
{
    // The header has five columns. Each cell of SummaryRows is escaped with TsvCell, and the whole
    // table is built first, then written to err in one piece.
    std::string text = "site\tsent\trefused\tfailed\ttime\n";
    for (const std::vector<std::string>& row : ParallelPlay::SummaryRows(report)) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                text += '\t';
            text += CliOutput::TsvCell(row[i]);
        }
        text += '\n';
    }
    err << text;
}

} // namespace

int CmdPlay(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, SiteSelection::Grammar(CliContext::ServerGrammar({{"--interleave"}, {}, {}})));
    ctx.ReadServerOptions(parsed);
    // The parallel value is read right after the server options, before the site selection and the
    // commands are checked.
    const int parallel = SiteSelection::Parallel(parsed);
    if (!SiteSelection::Given(parsed))
        throw UsageError("missing --site, --all or --sites-file");
    // The commands are read and checked before any site is chosen, so a bad command fails before
    // the store is used.
    const std::vector<std::string> commands = ReadCommands(ctx, parsed.Positional());
    // Every site is found before the first logon.
    std::vector<SiteEntry> sites = SiteSelection::Select(ctx, parsed, {});

    int status = kExitOk;
    // A site whose password cannot be resolved is reported and sets kExitConnect. It is then
    // dropped by WithoutFailures, while the other sites still play.
    const std::vector<sitekeep::PasswordFailure> failures = sitekeep::ResolveSitePasswords(sites);
    for (const sitekeep::PasswordFailure& failure : failures) {
        ctx.Err() << "sitekeep-cli: cannot log on to " << CliOutput::TerminalText(failure.site) << ": "
                  << CliOutput::TerminalText(failure.reason) << "\n";
        status = kExitConnect;
    }
    sites = sitekeep::WithoutFailures(std::move(sites), failures);

    // One site alone prints as it goes, as a run does; several sites keep their lines apart.
    const bool alone = sites.size() == 1;
    // A single site always interleaves. With several sites, only --interleave does.
    const bool interleave = alone || parsed.Flag("--interleave");
    // Every pane gets this one mutex, and all of them write to the same ctx.Out() and ctx.Err().
    std::mutex outputLock;
    std::vector<std::unique_ptr<SitePane>> panes;
    for (const SiteEntry& site : sites)
        panes.push_back(std::make_unique<SitePane>(outputLock, ctx.Out(), ctx.Err(), interleave,
                                                   alone ? std::string() : site.name + ": "));
    // Each slot belongs to the site at the same index, and only that site's siteDone hook writes
    // it.
    std::vector<int> statuses(sites.size(), kExitOk);

    ParallelPlay::Options options;
    options.parallel = parallel;
    options.settings = ctx.Settings();
    // One timeout value is used for both the connect limit and the inactivity limit.
    options.connectTimeout = options.inactivityTimeout = ctx.Timeout();
    options.deadline = ctx.Deadline();
    options.trustDirectory = ctx.Store().Directory();
    ParallelPlay::Hooks hooks;
    // The hooks capture panes, statuses and ctx by reference, so they depend on those locals while
    // play runs.
    hooks.pane = [&](size_t site) { return panes[site].get(); };
    hooks.siteDone = [&](size_t index, const PlayedSite& site) {
        // The site's end message goes to its own pane, and the flush follows at once.
        statuses[index] = SiteEnd(ctx, site, *panes[index]);
        panes[index]->Flush();
    };
    // The count is taken here because sites is moved into Start on the next lines.
    const size_t siteCount = sites.size();
    ParallelPlay play;
    play.Start(std::move(sites), commands, std::move(options), std::move(hooks));
    play.Wait();

    // The report and the statuses filled by the hooks are read only after Wait.
    const PlayReport report = play.Report();
    // The exit status is the largest of the password status and every site's status. So the
    // highest kExit value reached by any site decides the result.
    for (int site : statuses)
        status = std::max(status, site);
    // The summary counts only the sites that got past password resolution, and it is printed only
    // when more than one is left.
    if (siteCount > 1)
        PrintSummary(ctx.Err(), report);
    return status;
}
