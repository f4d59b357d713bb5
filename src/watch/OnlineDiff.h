#pragma once

#include "watch/OnlineSession.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

enum class OnlineEventKind
{
    Connected,
    Disconnected,
    NewUploader,
    NewDownloader
};

struct OnlineEvent
{
    OnlineEventKind kind = OnlineEventKind::Connected;
    std::string user;
    std::string what; // the file of a new transfer, where the table names it
    bool operator==(const OnlineEvent&) const = default;
};

// What changed from one who table of a site to the next: a session that was not there before is a
// connection, one that is gone a disconnection, and a session that starts uploading or downloading
// (new, or doing something else before) a new uploader or downloader. Sessions are matched by key.
// Events come in the order of the tables: disconnections first, then the new table's rows.
std::vector<OnlineEvent> DiffSessions(const std::vector<OnlineSession>& before,
                                      const std::vector<OnlineSession>& after);

// The event as a short text for the event log: "connected", "disconnected", "started uploading", ...
std::string_view EventText(OnlineEventKind kind);

} // namespace sitekeep
