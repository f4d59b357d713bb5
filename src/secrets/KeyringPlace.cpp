/*
 * Makes, reads and names the keyring place of a site's password. Text joins key and name with a
 * space, and Parse splits at the first one.
 */
#include "secrets/KeyringPlace.h"

#include <QUuid>

namespace sitekeep::secrets {

KeyringPlace KeyringPlace::ForSite(const SiteEntry& site)
{
    // A UUID without braces has no space, so parsing Text() of this place gives the same key and
    // name back.
    return {QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), EntryName(site)};
}

std::optional<KeyringPlace> KeyringPlace::Parse(const std::string& text)
{
    const size_t space = text.find(' ');
    // A leading space, no space or a trailing space gives nothing, so neither part is ever empty.
    if (space == 0 || space == std::string::npos || space + 1 == text.size())
        return std::nullopt;
    return KeyringPlace{text.substr(0, space), text.substr(space + 1)};
}

std::string KeyringPlace::EntryName(const SiteEntry& site)
{
    return "Sitekeep: " + site.name + " (" + site.user + "@" + site.ip + ":" + site.port + ")";
}

} // namespace sitekeep::secrets
