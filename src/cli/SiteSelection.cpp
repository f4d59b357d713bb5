/*
 * Turns the --site, --all and --sites-file options into a list of stored sites and reads
 * --parallel. Select reads the file before the store is opened, then adds sites in option order
 * through one helper that drops a site whose id is already in the list. Every site is checked
 * against the daemons the command supports.
 */
#include "cli/SiteSelection.h"

#include "cli/CliContext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using sitekeep::Daemon;

CliArgs::Grammar SiteSelection::Grammar(CliArgs::Grammar grammar)
{
    grammar.flags.push_back("--all");
    grammar.valued.push_back("--sites-file");
    grammar.valued.push_back("--parallel");
    grammar.repeated.push_back("--site");
    return grammar;
}

bool SiteSelection::Given(const CliArgs& parsed)
{
    return !parsed.Values("--site").empty() || parsed.Flag("--all") || parsed.Value("--sites-file").has_value();
}

int SiteSelection::Parallel(const CliArgs& parsed)
{
    const std::optional<std::string> text = parsed.Value("--parallel");
    // The bounds 1 and kMostParallel go to ParseNumber; with no option, kDefaultParallel is used.
    return text ? static_cast<int>(ParseNumber(*text, 1, kMostParallel, "--parallel")) : kDefaultParallel;
}

std::string SiteSelection::Needed(const std::vector<Daemon>& daemons)
{
    std::string names;
    for (size_t i = 0; i < daemons.size(); ++i) {
        // Names are joined by ", " except before the last, which gets " or ": three daemons A, B,
        // C give "a A, B or C site".
        if (i > 0)
            names += i + 1 == daemons.size() ? " or " : ", ";
        names += sitekeep::DaemonName(daemons[i]);
    }
    return "a " + names + " site";
}

std::vector<std::string> SiteSelection::ParseSitesFile(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Blanks, tabs and carriage returns are trimmed from both ends, so CR LF files work; a
        // line of only those is skipped.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const size_t last = line.find_last_not_of(" \t\r");
        std::string name = line.substr(first, last - first + 1);
        // Only a lone "#" or "#" followed by a space is a comment; "#site" is kept as a site name.
        if (name == "#" || name.rfind("# ", 0) == 0)
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<SiteEntry> SiteSelection::Select(CliContext& ctx, const CliArgs& parsed, const std::vector<Daemon>& daemons)
{
    std::vector<std::string> names = parsed.Values("--site");
    std::string fileText;
    if (const std::optional<std::string> path = parsed.Value("--sites-file")) {
        // The file is read before ctx.Open is called, so a file error is thrown first.
        std::ifstream file(*path, std::ios::binary);
        std::ostringstream read;
        read << file.rdbuf();
        // A file that did not open, or a stream left bad, is a usage error; an empty file passes
        // and adds no names.
        if (!file.is_open() || file.bad())
            throw UsageError("cannot read --sites-file " + *path);
        fileText = read.str();
    }
    ctx.Open();
    std::vector<SiteEntry> sites;
    const auto add = [&](SiteEntry site) {
        // Sites are matched by id, so two names for one site add it once, at the place where it
        // was first found.
        if (std::none_of(sites.begin(), sites.end(), [&](const SiteEntry& s) { return s.id == site.id; }))
            sites.push_back(std::move(site));
    };
    const auto works = [&](const SiteEntry& site) {
        // An empty daemon list accepts every site.
        return daemons.empty() ||
               std::find(daemons.begin(), daemons.end(), sitekeep::DaemonFromName(site.ftpd)) != daemons.end();
    };
    const auto named = [&](const std::string& name) {
        SiteEntry site = ctx.FindSite(name);
        // A named site of the wrong daemon is an error, while --all below skips such sites without
        // a word.
        if (!works(site))
            throw UsageError("'" + site.name + "' is a " + (site.ftpd.empty() ? "site" : site.ftpd + " site") +
                             ": this command needs " + Needed(daemons));
        add(std::move(site));
    };
    for (const std::string& name : names)
        named(name);
    if (parsed.Flag("--all")) {
        for (int i = 0; i < ctx.Store().GetSiteCount(); ++i) {
            SiteEntry site = ctx.Store().GetSiteByIndex(i);
            if (works(site))
                add(std::move(site));
        }
    }
    for (const std::string& name : ParseSitesFile(fileText))
        named(name);
    // With --all the message names the daemons, since the store held no matching site.
    if (sites.empty())
        throw UsageError(parsed.Flag("--all") ? "no stored site is " + Needed(daemons) : "no site given");
    return sites;
}
