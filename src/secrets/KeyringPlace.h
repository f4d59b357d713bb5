#pragma once

#include "store/SiteEntry.h"

#include <optional>
#include <string>

namespace sitekeep::secrets {

// Where in the desktop keyring a site's password lives, as the site file's "keyring" value keeps it:
// the entry's key and its name, separated by the first space. The name is what a person sees in the
// keyring's own manager ("Sitekeep: SITE NAME (user@host:port)"); the key, random and made when the
// password moves in, keeps two configuration directories with a same-named site apart.
struct KeyringPlace
{
    std::string key;
    std::string name;

    // A new place for site's password, with a fresh key and the site's entry name.
    static KeyringPlace ForSite(const SiteEntry& site);
    // The place a site file names; nothing when text is empty or not of that form.
    static std::optional<KeyringPlace> Parse(const std::string& text);
    std::string Text() const { return key + " " + name; }

    static std::string EntryName(const SiteEntry& site);
};

} // namespace sitekeep::secrets
