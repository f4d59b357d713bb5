#pragma once

#include "watch/SiteReport.h"

#include <mutex>
#include <vector>

namespace sitekeep {

// Hands the watchers' reports from their threads to the window's thread. A watcher pushes; the window
// waits for WakeDescriptor to become readable (a socket notifier), then takes everything queued. The
// descriptor is an eventfd: a push never blocks, however many reports wait.
class ReportQueue
{
public:
    ReportQueue();
    ~ReportQueue();
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;

    void Push(SiteReport report);
    // Every report queued, oldest first; the descriptor is no longer readable afterwards.
    std::vector<SiteReport> Take();
    // Readable while reports wait; -1 when no eventfd could be made (Take then has to be polled).
    int WakeDescriptor() const { return m_fd; }

private:
    std::mutex m_mutex;
    std::vector<SiteReport> m_reports;
    int m_fd = -1;
};

} // namespace sitekeep
