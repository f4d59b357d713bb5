/*
 * Compares two successive who tables of a site and turns the differences into events, and names
 * each kind of event for the log. Both tables are indexed by key in hash maps of string_views that
 * point into the callers' vectors, so those vectors must stay unchanged during the call.
 */
#include "watch/OnlineDiff.h"

#include <unordered_map>

namespace sitekeep {

std::vector<OnlineEvent> DiffSessions(const std::vector<OnlineSession>& before, const std::vector<OnlineSession>& after)
{
    // emplace keeps the first row of a key, so a key repeated in before is matched to its earliest
    // row.
    std::unordered_map<std::string_view, const OnlineSession*> previous;
    previous.reserve(before.size());
    for (const OnlineSession& session : before)
        previous.emplace(session.key, &session);
    std::unordered_map<std::string_view, bool> present;
    present.reserve(after.size());
    for (const OnlineSession& session : after)
        present.emplace(session.key, true);

    std::vector<OnlineEvent> events;
    for (const OnlineSession& session : before)
        if (!present.contains(session.key))
            events.push_back({OnlineEventKind::Disconnected, session.user, {}});
    for (const OnlineSession& session : after) {
        const auto found = previous.find(session.key);
        // A session with no earlier row counts as Unknown, so a new row that is already uploading
        // gives both Connected and NewUploader, while one that stays uploading across both tables
        // gives nothing.
        const Activity was = found == previous.end() ? Activity::Unknown : found->second->activity;
        if (found == previous.end())
            events.push_back({OnlineEventKind::Connected, session.user, {}});
        if (session.activity == Activity::Upload && was != Activity::Upload)
            events.push_back({OnlineEventKind::NewUploader, session.user, session.what});
        else if (session.activity == Activity::Download && was != Activity::Download)
            events.push_back({OnlineEventKind::NewDownloader, session.user, session.what});
    }
    return events;
}

std::string_view EventText(OnlineEventKind kind)
{
    switch (kind) {
    case OnlineEventKind::Connected:
        return "connected";
    case OnlineEventKind::Disconnected:
        return "disconnected";
    case OnlineEventKind::NewUploader:
        return "started uploading";
    case OnlineEventKind::NewDownloader:
        return "started downloading";
    }
    // Reached only for a value outside the four enumerators; the text is then empty.
    return {};
}

} // namespace sitekeep
