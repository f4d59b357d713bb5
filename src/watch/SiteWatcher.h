#pragma once

#include "store/SiteEntry.h"
#include "watch/SessionReading.h"
#include "watch/SiteReport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace sitekeep {

class ReportQueue;

struct WatchSettings
{
    // Seconds from one who table to the next; below 1 counts as 1.
    int updateSeconds = 5;
    WhoCommands who;
    // Sent every antiIdleInterval seconds to a site with anti-idle on; nothing when either is empty.
    std::string antiIdleCommand;
    int antiIdleInterval = 0;
    // Longest wait for a connection, and for the next bytes of a reply.
    std::chrono::milliseconds timeout{20000};
    bool operator==(const WatchSettings&) const = default;
};

// Watches one site on a thread of its own: logs on with its own connection (never asking anything: a
// certificate that nothing vouches for is refused), asks who is online every updateSeconds and pushes
// a report after every step. A lost or refused connection is tried again after 1 s, then 2, 4, ... up
// to 60 s. Every wait is bounded, and the destructor ends the thread within about a tenth of a second
// plus, at worst, the QUIT it writes.
class SiteWatcher
{
public:
    static constexpr const char* kNotTrusted = "certificate not trusted \u2014 trust it in Sitekeep";
    static constexpr const char* kNoWho = "this site's daemon has no who command (set the daemon in Sitekeep)";

    // site carries the password to log on with; configDirectory (ending with "/") holds the trusted
    // certificates.
    SiteWatcher(int watchId, SiteEntry site, std::string configDirectory, WatchSettings settings, ReportQueue& queue);
    ~SiteWatcher();
    SiteWatcher(const SiteWatcher&) = delete;
    SiteWatcher& operator=(const SiteWatcher&) = delete;

    // New settings, taken at the watcher's next step (a wait for the next table ends at once).
    void Change(const WatchSettings& settings);
    // Asks the thread to end without waiting for it (the destructor waits); many watchers stop at once
    // when each is asked first.
    void RequestStop();
    int WatchId() const { return m_watchId; }

private:
    void Run(std::stop_token stop);
    WatchSettings Settings();
    // Waits until the settings' update time after start has passed (or the settings change it); false
    // when the watch is stopped meanwhile.
    bool WaitForUpdate(std::stop_token stop, std::chrono::steady_clock::time_point start);
    // Waits the given time; false when the watch is stopped meanwhile.
    bool Pause(std::stop_token stop, std::chrono::seconds wait);
    void Report(SiteReport report);
    void Report(WatchState state, std::string message = {}, int retrySeconds = 0);

    const int m_watchId;
    const SiteEntry m_site;
    const std::string m_configDirectory;
    ReportQueue& m_queue;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    WatchSettings m_settings;
    bool m_changed = false;
    std::jthread m_thread; // last: started once everything above is ready
};

} // namespace sitekeep
