#include "store/SiteRules.h"

#include "daemons/Daemon.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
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
    if (ftpd.empty())
        return -1;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (StartsWithIgnoringCase(choices[i], ftpd))
            return static_cast<int>(i);
    }
    return -1;
}

bool SiteFieldsDiffer(const SiteEntry& stored, const SiteEntry& fields)
{
    return stored.name != fields.name || stored.ip != fields.ip || stored.port != fields.port ||
           stored.user != fields.user || stored.passw != fields.passw || stored.ftpd != fields.ftpd ||
           stored.defPath != fields.defPath || stored.aidle != fields.aidle || stored.passive != fields.passive;
}

bool QuickConnectAddsHistory(const SiteEntry* chosen, const SiteEntry& typed)
{
    if (!chosen)
        return true;
    return chosen->ip != typed.ip || chosen->port != typed.port || chosen->user != typed.user ||
           chosen->passw != typed.passw || chosen->ftpd != typed.ftpd || chosen->aidle != typed.aidle;
}

bool IsValidSiteName(const std::string& name)
{
    return !name.empty() && name != " ";
}
