/*
 * Keeps one process-wide password source behind a mutex and applies it to a list of sites.
 * ResolveSitePasswords fills or clears each entry's password and lists the failures by index.
 * WithoutFailures then uses those indexes to drop the failed sites.
 */
#include "commands/SitePasswords.h"

#include <algorithm>
#include <mutex>

namespace sitekeep {

namespace {

std::mutex g_mutex;
SitePasswordSource g_source;

} // namespace

void SetSitePasswordSource(SitePasswordSource source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

std::vector<PasswordFailure> ResolveSitePasswords(std::vector<SiteEntry>& sites)
{
    SitePasswordSource source;
    {
        std::lock_guard lock(g_mutex);
        // The source is copied so that it runs outside the lock, and a later SetSitePasswordSource
        // cannot change it during a resolve that is under way.
        source = g_source;
    }
    std::vector<PasswordFailure> failures;
    if (!source)
        return failures; // the stored password is in each entry already
    for (size_t i = 0; i < sites.size(); ++i) {
        PasswordAnswer answer = source(sites[i]);
        if (answer.password) {
            sites[i].passw = std::move(*answer.password);
            continue;
        }
        sites[i].passw.clear();
        // A source that gives no reason is reported as "no password".
        failures.push_back({i, sites[i].name, answer.reason.empty() ? std::string("no password") : answer.reason});
    }
    return failures;
}

std::vector<SiteEntry> WithoutFailures(std::vector<SiteEntry> sites, const std::vector<PasswordFailure>& failures)
{
    std::vector<SiteEntry> kept;
    for (size_t i = 0; i < sites.size(); ++i) {
        if (std::none_of(failures.begin(), failures.end(), [i](const PasswordFailure& f) { return f.index == i; }))
            kept.push_back(std::move(sites[i]));
    }
    return kept;
}

} // namespace sitekeep
