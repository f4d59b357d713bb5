/*
 * Decides site-manager and quick-connect questions that need no window: the daemon choice list,
 * matching a site's daemon text to a choice, whether form fields differ from a stored site, and
 * whether a name is accepted. QuickConnectAddsHistory reuses SiteFieldsDiffer with a fixed set of
 * ignored fields.
 */
#include "store/SiteRules.h"

#include "daemons/Daemon.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    // Compares byte by byte after tolower on unsigned char, so only single-byte letters fold; "GL"
    // matches "glFTPD".
    if (prefix.size() > text.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::vector<std::string> DaemonChoices(bool sorted)
{
    std::vector<std::string> choices;
    for (sitekeep::Daemon daemon : sitekeep::DaemonChoiceOrder())
        choices.emplace_back(sitekeep::DaemonName(daemon));
    if (sorted) {
        // Case-insensitive order. std::sort is not stable, so names that are equal but for case
        // have no set order.
        std::sort(choices.begin(), choices.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
            });
        });
    }
    return choices;
}

int FindDaemonChoice(const std::vector<std::string>& choices, const std::string& ftpd)
{
    // An empty prefix would match the first choice, since every text begins with it.
    if (ftpd.empty())
        return -1;
    for (size_t i = 0; i < choices.size(); ++i) {
        // The first match wins, so the index depends on the list's order: "g" finds "glFTPD" in
        // quick connect's order but "G6" in the sorted one.
        if (StartsWithIgnoringCase(choices[i], ftpd))
            return static_cast<int>(i);
    }
    return -1;
}

bool SiteFieldsDiffer(const SiteEntry& stored, const SiteEntry& fields, SiteFieldSet ignored)
{
    // Every field of the site form, once: a field added to the form and left out here would let its
    // change go unsaved without a word.
    const std::pair<SiteFieldSet, bool> differs[] = {
        {SiteFieldSet::Name, stored.name != fields.name},
        {SiteFieldSet::Ip, stored.ip != fields.ip},
        {SiteFieldSet::Port, stored.port != fields.port},
        {SiteFieldSet::User, stored.user != fields.user},
        {SiteFieldSet::Password, stored.passw != fields.passw},
        {SiteFieldSet::Daemon, stored.ftpd != fields.ftpd},
        {SiteFieldSet::RemotePath, stored.defPath != fields.defPath},
        {SiteFieldSet::AntiIdle, stored.aidle != fields.aidle},
        {SiteFieldSet::Passive, stored.passive != fields.passive},
        {SiteFieldSet::Security, stored.security != fields.security},
        {SiteFieldSet::Pipelining,
         stored.pipelined != fields.pipelined || stored.pipelineWindow != fields.pipelineWindow},
    };
    // True when any field differs and is not in ignored; the Pipelining bit covers both pipelined
    // and pipelineWindow.
    return std::any_of(std::begin(differs), std::end(differs),
                       [ignored](const auto& field) { return field.second && !Contains(ignored, field.first); });
}

bool QuickConnectAddsHistory(const SiteEntry* chosen, const SiteEntry& typed)
{
    // With no site chosen, a quick connect always adds an entry.
    if (!chosen)
        return true;
    // Quick connect has no name or remote path of its own, and passive mode or pipelining alone is no
    // new entry.
    return SiteFieldsDiffer(*chosen, typed,
                            SiteFieldSet::Name | SiteFieldSet::RemotePath | SiteFieldSet::Passive |
                                SiteFieldSet::Pipelining);
}

bool IsValidSiteName(const std::string& name)
{
    // Only a name of exactly one space is refused; two spaces pass.
    return !name.empty() && name != " ";
}
