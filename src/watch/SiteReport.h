#pragma once

#include "watch/OnlineDiff.h"
#include "watch/OnlineSession.h"

#include <chrono>
#include <string>
#include <vector>

namespace sitekeep {

enum class WatchState
{
    Connecting,
    Connected,
    Retrying, // lost or refused; the next try comes after retrySeconds
    Stopped   // nothing more will come from this site (it cannot be watched, or the watch ended)
};

// What a site's watcher tells the window: its state, and after each who table the sessions and what
// changed since the one before.
struct SiteReport
{
    int watchId = -1;
    WatchState state = WatchState::Connecting;
    // Why the site is not watched right now, or why the last table was not read; empty when all is well.
    std::string message;
    // True when sessions and events come from a table read just now.
    bool updated = false;
    std::vector<OnlineSession> sessions;
    std::vector<OnlineEvent> events;
    std::chrono::system_clock::time_point time = std::chrono::system_clock::now();
    int retrySeconds = 0;
};

} // namespace sitekeep
