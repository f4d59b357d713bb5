/*
 * Queues reports under a mutex and signals each push through a non-blocking eventfd counter that
 * Take drains before it empties the vector.
 */
#include "watch/ReportQueue.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace sitekeep {

ReportQueue::ReportQueue() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReportQueue::~ReportQueue()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ReportQueue::Push(SiteReport report)
{
    {
        const std::lock_guard lock(m_mutex);
        m_reports.push_back(std::move(report));
    }
    // Without an eventfd the report is still queued; only the wakeup is missing.
    if (m_fd >= 0) {
        const uint64_t one = 1;
        // Fails only when the counter is about to overflow, and then it is readable anyway.
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
    }
}

std::vector<SiteReport> ReportQueue::Take()
{
    if (m_fd >= 0) {
        uint64_t count = 0;
        // Draining before taking means a report pushed after this read raises the counter again,
        // so none waits unsignalled; at worst the next Take comes back empty.
        [[maybe_unused]] const ssize_t read = ::read(m_fd, &count, sizeof count);
    }
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_reports, {});
}

} // namespace sitekeep
