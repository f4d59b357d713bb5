#pragma once

#include "store/SiteEntry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sitekeep {

// Where the password of a site comes from when the program logs on to it for work on several sites
// at once. Every password is resolved here, on the calling thread, before any worker starts, so no
// worker ever asks for one (a desktop keyring is neither quick nor safe to use from a worker).
//
// The source answers the password for a site, or nothing when it cannot be had (with the reason).
// Until the program sets another one, the source is the password kept in the site files.
struct PasswordAnswer
{
    std::optional<std::string> password;
    std::string reason; // when there is no password
};
using SitePasswordSource = std::function<PasswordAnswer(const SiteEntry& site)>;

// Sets the program's source; an empty one restores the stored passwords. Called once at start-up.
void SetSitePasswordSource(SitePasswordSource source);

struct PasswordFailure
{
    size_t index; // in sites
    std::string site;
    std::string reason;
};

// Puts each site's password into it, and returns the sites whose password could not be had (their
// password is left empty): the caller must not log on to those.
std::vector<PasswordFailure> ResolveSitePasswords(std::vector<SiteEntry>& sites);
// The sites without those that failed.
std::vector<SiteEntry> WithoutFailures(std::vector<SiteEntry> sites, const std::vector<PasswordFailure>& failures);

} // namespace sitekeep
