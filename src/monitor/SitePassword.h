#pragma once

#include "store/SiteEntry.h"

#include <optional>
#include <string>

// The password a watcher logs on to a site with. Looked up on the window's thread before the
// watcher starts, in this one place, so that where passwords come from can change without touching
// the watchers. Nothing when there is none to log on with (the monitor never asks).
std::optional<std::string> ResolveSitePassword(const SiteEntry& site);
