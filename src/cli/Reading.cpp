// The reading commands' run on one site, or on several at once with their output side by side.
#include "cli/CliContext.h"
#include "cli/DaemonSession.h"
#include "cli/SiteSelection.h"
#include "commands/SitePasswords.h"
#include "commands/SiteWorkers.h"

#include <algorithm>
#include <sstream>

namespace {

// The lines of text with prefix in front of each.
std::string Prefixed(const std::string& prefix, const std::string& text)
{
    // getline splits the text on '\n' and every line gets the prefix and a line feed. So with
    // prefix "p " the text "a\nb" becomes "p a\np b\n", and empty text stays empty.
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out += prefix + line + "\n";
    return out;
}

std::string WithoutLastLineFeed(std::string text)
{
    // All trailing line feeds are removed, so "x\n\n" becomes "x".
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// One site's part, printed once every site is through.
struct SitePart
{
    // Each worker writes only its own part. err collects that site's messages so they can print in
    // site order once every worker has finished.
    SiteEntry site;
    ReadingResult result;
    std::ostringstream err;
};

} // namespace

ReadingResult ReadingResult::Table(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows)
{
    ReadingResult result;
    result.columns = std::move(columns);
    result.rows = std::move(rows);
    return result;
}

ReadingResult ReadingResult::Record(CliOutput::Fields fields, CliOutput::Lists lists)
{
    ReadingResult result;
    result.record = true;
    result.fields = std::move(fields);
    result.lists = std::move(lists);
    return result;
}

// Only status is set. The result has no rows, fields or warnings.
ReadingResult ReadingResult::Failure(int status)
{
    ReadingResult result;
    result.status = status;
    return result;
}

// This grammar accepts only the --format value option.
const CliArgs::Grammar Reading::kFormatOnly{{}, {"--format"}, {}};

// The initializers for format and several read parsed, so parsed must be declared before them in
// the class. count includes SITE, which a site selection replaces. For example, user has count 2,
// and with --all one positional is enough. With more set, extra positionals are allowed.
Reading::Reading(CliContext& context, const std::vector<std::string>& args, size_t count, const char* missing,
                 const CliArgs::Grammar& grammar, bool more)
    : ctx(context), parsed(args, SiteSelection::Grammar(CliContext::ServerGrammar(grammar))),
      format(CliOutput::ParseFormat(parsed.Value("--format"))), several(SiteSelection::Given(parsed))
{
    ctx.ReadServerOptions(parsed);
    SiteSelection::Parallel(parsed); // a bad value is a usage error before anything else
    const size_t expected = several ? count - 1 : count;
    if (parsed.Positional().size() < expected)
        throw UsageError(several && std::string(missing) == "missing SITE" ? "missing --site" : missing);
    if (!more && parsed.Positional().size() > expected)
        throw UsageError("unexpected argument '" + parsed.Positional()[expected] + "'");
}

std::vector<std::string> Reading::Arguments() const
{
    const std::vector<std::string>& all = parsed.Positional();
    // In one-site mode the first positional is SITE and is skipped. So "user S a b" and "user
    // --all a b" both give {a, b}.
    return {all.begin() + (several ? 0 : 1), all.end()};
}

int Reading::Run(const std::vector<sitekeep::Daemon>& daemons, Query query)
{
    return several ? RunSeveral(daemons, query) : RunOne(daemons, query);
}

int Reading::RunOne(const std::vector<sitekeep::Daemon>& daemons, Query query)
{
    // A nonzero status from Open ends the command before any query.
    DaemonSession session(ctx, false);
    if (const int status = session.Open(parsed.Positional().front(), daemons))
        return status;
    const ReadingResult result = query(*this, session);
    if (result.status != kExitOk)
        return result.status;
    // The session is closed before output is printed, and only when the query succeeded.
    session.Close(kExitOk);
    if (result.record)
        CliOutput::Record(ctx.Out(), format, result.fields, result.lists);
    else
        CliOutput::Table(ctx.Out(), format, result.columns, result.rows);
    // Standard output is flushed before the warnings, so they follow the data when both streams
    // share a terminal.
    ctx.Out().flush();
    for (const std::string& line : result.warnings)
        ctx.Err() << "sitekeep-cli: " << CliOutput::TerminalText(line) << "\n";
    // On success the exit status is warningStatus, which stays kExitOk unless the query set it.
    return result.warningStatus;
}

int Reading::RunSeveral(const std::vector<sitekeep::Daemon>& daemons, Query query)
{
    std::vector<SiteEntry> sites = SiteSelection::Select(ctx, parsed, daemons);
    // There is one part per chosen site, at the same index as in sites.
    std::vector<SitePart> parts(sites.size());
    for (size_t i = 0; i < sites.size(); ++i)
        parts[i].site = sites[i];
    std::vector<bool> skip(sites.size(), false);
    // A site whose password fails is marked as a kExitConnect failure with its message, and skip
    // keeps its worker from connecting.
    for (const sitekeep::PasswordFailure& failure : sitekeep::ResolveSitePasswords(sites)) {
        parts[failure.index].err << "sitekeep-cli: cannot log on to " << CliOutput::TerminalText(failure.site) << ": "
                                 << CliOutput::TerminalText(failure.reason) << "\n";
        parts[failure.index].result = ReadingResult::Failure(kExitConnect);
        skip[failure.index] = true;
    }
    // The parts were copied before ResolveSitePasswords ran, so the passwords it filled into sites
    // are copied over here.
    for (size_t i = 0; i < sites.size(); ++i)
        parts[i].site.passw = sites[i].passw;

    SiteWorkers workers;
    // Each worker touches only parts[index]. Warnings go into part.err instead of the shared error
    // stream.
    workers.Start(parts.size(), SiteSelection::Parallel(parsed), [&](size_t index) {
        if (skip[index])
            return;
        SitePart& part = parts[index];
        DaemonSession session(ctx, part.err);
        if (const int status = session.Open(part.site)) {
            part.result = ReadingResult::Failure(status);
            return;
        }
        part.result = query(*this, session);
        // The session is closed only after a query that succeeded.
        if (part.result.status == kExitOk)
            session.Close(kExitOk);
        for (const std::string& line : part.result.warnings)
            part.err << "sitekeep-cli: " << CliOutput::TerminalText(line) << "\n";
    });
    workers.Wait();

    // In the order the sites were chosen; a failure in its place on standard error (and in JSON).
    int status = kExitOk;
    std::ostream& out = ctx.Out();
    std::vector<std::string> headerShown;
    std::string json;
    for (SitePart& part : parts) {
        // Every part's status and warningStatus is folded into the exit status with max.
        status = std::max({status, part.result.status, part.result.warningStatus});
        const std::string failure = part.err.str();
        // A site's messages go to standard error just before that site's data, keeping the order
        // in which the sites were chosen.
        ctx.Err() << failure;
        ctx.Err().flush();
        const std::string site = part.site.name;
        std::ostringstream data;
        if (part.result.status == kExitOk) {
            if (part.result.record) {
                CliOutput::Record(data, format, part.result.fields, part.result.lists);
            } else {
                std::vector<std::string> columns = part.result.columns;
                // In TSV, each table gains a leading site column so that rows merged from several
                // sites can be told apart.
                if (format == CliOutput::Format::Tsv)
                    columns.insert(columns.begin(), "site");
                std::vector<std::vector<std::string>> rows = part.result.rows;
                if (format == CliOutput::Format::Tsv) {
                    for (std::vector<std::string>& row : rows)
                        row.insert(row.begin(), site);
                }
                CliOutput::Table(data, format, columns, rows);
            }
        }
        // With JSON, each site becomes one object, for example {"site": "a", "status": …, "error":
        // …} on failure, or the site's rows or record otherwise. Nothing is written until the
        // whole array is done.
        if (format == CliOutput::Format::Json) {
            std::string object = "{\"site\": " + CliOutput::JsonString(site);
            if (part.result.status != kExitOk)
                object += ", \"status\": " + std::to_string(part.result.status) +
                          ", \"error\": " + CliOutput::JsonString(WithoutLastLineFeed(failure));
            else
                object += std::string(part.result.record ? ", \"record\": " : ", \"rows\": ") +
                          WithoutLastLineFeed(data.str());
            json += (json.empty() ? "[\n" : ",\n") + object + "}";
            continue;
        }
        // In text formats a failed site prints nothing on standard output; its message has already
        // gone to standard error.
        if (part.result.status != kExitOk)
            continue;
        std::string text = data.str();
        if (part.result.record) {
            // Each line of a record is prefixed with the site and a tab, so the records of several
            // sites stay apart.
            text = Prefixed(CliOutput::TsvCell(site) + "\t", text);
        } else if (headerShown == part.result.columns) {
            // A table whose columns match the previous table's drops its first line. If there is
            // no '\n', npos + 1 is 0 and nothing is erased.
            text.erase(0, text.find('\n') + 1); // the header is up already
        }
        // Only tables update headerShown. A record in between does not reset it, so the next table
        // with the same columns still drops its header.
        if (!part.result.record)
            headerShown = part.result.columns;
        out << text;
        out.flush();
    }
    if (format == CliOutput::Format::Json)
        out << (json.empty() ? std::string("[]\n") : json + "\n]\n");
    return status;
}
