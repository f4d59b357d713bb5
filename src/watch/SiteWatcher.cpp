/*
 * Runs one site's watch on a jthread: it logs on with a batch FTP connection, asks who is online
 * each update interval, diffs each table against the previous one and pushes every step to the
 * shared ReportQueue. Settings are shared with the owner's thread under m_mutex; Change marks them
 * changed and wakes the condition variable, whose waits also end on the jthread's stop token.
 * Failed or lost logons are retried after a RetryBackoff wait, and every way out of Run ends with
 * a Stopped report.
 */
#include "watch/SiteWatcher.h"

#include "net/FtpBatchControl.h"
#include "tls/CertificateTrust.h"
#include "watch/BatchSiteChannel.h"
#include "watch/OnlineDiff.h"
#include "watch/ReportQueue.h"
#include "watch/RetryBackoff.h"

#include <algorithm>
#include <optional>

namespace sitekeep {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::seconds UpdateInterval(const WatchSettings& settings)
{
    return std::chrono::seconds(std::max(1, settings.updateSeconds));
}

} // namespace

SiteWatcher::SiteWatcher(int watchId, SiteEntry site, std::string configDirectory, WatchSettings settings,
                         ReportQueue& queue)
    : m_watchId(watchId), m_site(std::move(site)), m_configDirectory(std::move(configDirectory)), m_queue(queue),
      m_settings(std::move(settings)), m_thread([this](std::stop_token stop) { Run(stop); })
{
}

SiteWatcher::~SiteWatcher()
{
    // RequestStop wakes any wait; the jthread, declared last and so destroyed first, then joins
    // before the mutex, settings and queue reference go away.
    RequestStop();
}

void SiteWatcher::RequestStop()
{
    m_thread.request_stop();
    m_wake.notify_all();
}

void SiteWatcher::Change(const WatchSettings& settings)
{
    {
        const std::lock_guard lock(m_mutex);
        // Equal settings leave m_changed as it is, so a call that changes nothing does not cut a
        // wait short.
        if (m_settings == settings)
            return;
        m_settings = settings;
        m_changed = true;
    }
    m_wake.notify_all();
}

WatchSettings SiteWatcher::Settings()
{
    const std::lock_guard lock(m_mutex);
    // Reading clears the flag: the caller now holds the latest settings, so a change already taken
    // does not end the next wait.
    m_changed = false;
    return m_settings;
}

bool SiteWatcher::WaitForUpdate(std::stop_token stop, Clock::time_point start)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const Clock::time_point due = start + UpdateInterval(m_settings);
        // wait_until is true only when m_changed became set; the due time is then recomputed from
        // the same start. With start at 0 and 5 s, a change to 2 s at second 1 makes the wait end
        // at second 2; a change to 1 s at second 3 ends it at once.
        if (!m_wake.wait_until(lock, stop, due, [this] { return m_changed; }))
            return !stop.stop_requested();
        m_changed = false; // the update time may have changed: wait for the new one
    }
}

bool SiteWatcher::Pause(std::stop_token stop, std::chrono::seconds wait)
{
    std::unique_lock lock(m_mutex);
    // The predicate is never true, so only the time running out or a stop ends the pause; a Change
    // wakes it but does not shorten a retry wait.
    m_wake.wait_for(lock, stop, wait, [] { return false; });
    return !stop.stop_requested();
}

void SiteWatcher::Report(WatchState state, std::string message, int retrySeconds)
{
    SiteReport report;
    report.state = state;
    report.message = std::move(message);
    report.retrySeconds = retrySeconds;
    Report(std::move(report));
}

void SiteWatcher::Report(SiteReport report)
{
    report.watchId = m_watchId;
    report.time = std::chrono::system_clock::now();
    m_queue.Push(std::move(report));
}

void SiteWatcher::Run(std::stop_token stop)
{
    const Daemon daemon = DaemonFromName(m_site.ftpd);
    // A daemon with no who command is not watched at all: one Stopped report, no retries.
    if (daemon == Daemon::NotConnected) {
        Report(WatchState::Stopped, kNoWho);
        return;
    }
    RetryBackoff backoff;
    // The last table read survives a lost connection, so a site that comes back raises only the
    // changes made while it was away.
    std::optional<std::vector<OnlineSession>> last;
    while (!stop.stop_requested()) {
        // Timeouts come from the settings taken here at each logon; the rest is read again after
        // every table.
        WatchSettings settings = Settings();
        Report(WatchState::Connecting);
        FtpBatchControl ftp;
        ftp.SetTimeouts(settings.timeout, settings.timeout);
        // The lambda passes a stop of the watch on to the connection through RequestStop.
        ftp.SetWaitObserver([&ftp, &stop] {
            if (stop.stop_requested())
                ftp.RequestStop();
        });
        // A fresh judge for every logon: a refusal it remembers is this logon's.
        tls::CertificateTrust trust(m_configDirectory);
        // LastRefused below tells a refused certificate apart from other logon failures.
        ftp.SetCertificateTrust(&trust);
        std::string failure;
        if (ftp.Connect(m_site)) {
            BatchSiteChannel channel(ftp);
            Clock::time_point lastAntiIdle = Clock::now();
            bool first = true;
            while (!stop.stop_requested() && ftp.m_connected) {
                const Clock::time_point start = Clock::now();
                // Anti-idle needs the site's switch on, a command and a positive interval; since
                // lastAntiIdle starts at logon, the first one goes a full interval after it.
                const bool antiIdle = m_site.aidle != 0 && !settings.antiIdleCommand.empty() &&
                                      settings.antiIdleInterval > 0 &&
                                      start - lastAntiIdle >= std::chrono::seconds(settings.antiIdleInterval);
                if (antiIdle) {
                    ftp.SendCommand(settings.antiIdleCommand, false);
                    lastAntiIdle = start;
                }
                const std::optional<std::vector<OnlineUser>> rows = QueryOnline(channel, daemon, settings.who);
                // A stop or lost connection during the query ends the loop without a report, so no
                // Connected report follows a lost connection.
                if (stop.stop_requested() || !ftp.m_connected)
                    break;
                SiteReport report;
                report.state = WatchState::Connected;
                if (rows) {
                    report.updated = true;
                    report.sessions = ToSessions(*rows);
                    // The very first table raises no events, having nothing to compare with.
                    if (last)
                        report.events = DiffSessions(*last, report.sessions);
                    last = report.sessions;
                    // The backoff restarts only once a logon has delivered a table, so a site that
                    // logs on but never answers keeps doubling its wait.
                    if (first)
                        backoff.Reset();
                    first = false;
                } else {
                    // An unreadable table keeps the connection and last as they were; the window
                    // gets the connection's status text.
                    report.message = "no who table: " + ftp.m_status;
                }
                Report(std::move(report));
                if (!WaitForUpdate(stop, start))
                    break;
                settings = Settings();
            }
            // On a stop the connection is closed with Disconnect and the loop ends without a
            // Retrying report.
            if (stop.stop_requested()) {
                ftp.Disconnect();
                break;
            }
            failure = "connection lost: " + ftp.m_status;
        } else if (trust.LastRefused()) {
            failure = kNotTrusted;
        } else {
            failure = ftp.m_status;
        }
        if (stop.stop_requested())
            break;
        // Three failures in a row report retrySeconds of 1, 2 and 4.
        const std::chrono::seconds wait = backoff.Next();
        Report(WatchState::Retrying, failure, static_cast<int>(wait.count()));
        if (!Pause(stop, wait))
            break;
    }
    Report(WatchState::Stopped);
}

} // namespace sitekeep
