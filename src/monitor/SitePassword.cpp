#include "monitor/SitePassword.h"

std::optional<std::string> ResolveSitePassword(const SiteEntry& site)
{
    // The password stored with the site. An empty one is still a password some servers take (an
    // anonymous logon), so it is given as it is.
    return site.passw;
}
