#pragma once

#include "cli/CliArgs.h"
#include "daemons/Daemon.h"
#include "store/SiteEntry.h"

#include <string>
#include <vector>

class CliContext;

// The sites a command works on at once: --site SITE (repeatable), --all (every stored site of a
// daemon the command works on) and --sites-file FILE (one SITE a line, as --site takes it; blank
// lines and lines that start with "# " are skipped), in that order, each site once; and --parallel N,
// how many of them are worked on at a time.
class SiteSelection
{
public:
    static constexpr int kDefaultParallel = 4;
    static constexpr int kMostParallel = 64;

    // The grammar with these four options.
    static CliArgs::Grammar Grammar(CliArgs::Grammar grammar);
    // True when any of --site, --all and --sites-file is given.
    static bool Given(const CliArgs& parsed);
    // The sites, found in the store (ctx is opened); no daemons: every site will do. A site of a daemon that the
    // command does not work on, a name that is found nowhere, an unreadable file or an empty selection is a usage
    // error.
    static std::vector<SiteEntry> Select(CliContext& ctx, const CliArgs& parsed,
                                         const std::vector<sitekeep::Daemon>& daemons);
    static int Parallel(const CliArgs& parsed);
    // The SITE names of a sites file's text.
    static std::vector<std::string> ParseSitesFile(const std::string& text);
    // "a glFTPD site", "a glFTPD, RaidenFTPD or IOFTPD site".
    static std::string Needed(const std::vector<sitekeep::Daemon>& daemons);
};
