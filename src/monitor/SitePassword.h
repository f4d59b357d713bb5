#pragma once

#include "store/SiteEntry.h"

#include <optional>
#include <string>

// The password a watcher logs on to a site with: from the site file, or from the desktop keyring when
// the site keeps it there. Looked up on the window's thread before the watcher starts, in this one
// place. Nothing when there is none to log on with (problem then says why, naming the site); the
// monitor never logs on without it.
std::optional<std::string> ResolveSitePassword(const SiteEntry& site, std::string& problem);
