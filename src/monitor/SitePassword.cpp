#include "monitor/SitePassword.h"

#include "secrets/PasswordResolver.h"

std::optional<std::string> ResolveSitePassword(const SiteEntry& site, std::string& problem)
{
    // A password kept in the site file is given as it is, an empty one too (some servers take an
    // anonymous logon).
    sitekeep::secrets::ResolvedPassword resolved = sitekeep::secrets::PasswordResolver().Resolve(site);
    problem = resolved.message;
    return resolved.password;
}
