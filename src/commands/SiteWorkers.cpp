/*
 * Runs numbered jobs on a few threads. Start resets the shared counters and spawns the workers,
 * and each Work loop claims indexes from m_next until the list ends or a stop is asked. The last
 * worker to leave calls finished.
 */
#include "commands/SiteWorkers.h"

#include <algorithm>

SiteWorkers::~SiteWorkers()
{
    Abandon();
    Wait();
}

void SiteWorkers::Start(size_t count, int limit, Job job, std::function<void()> finished)
{
    Wait();
    m_job = std::move(job);
    m_finished = std::move(finished);
    m_count = count;
    m_next = 0;
    m_busy = 0;
    m_mostAtOnce = 0;
    m_stop = m_abandon = false;
    // A limit below 1 counts as 1: count 5 with limit 0 gives one thread. Count 0 gives none, and
    // finished then runs here on the caller.
    const size_t threads = std::min(count, static_cast<size_t>(std::max(limit, 1)));
    if (threads == 0) {
        if (m_finished)
            m_finished();
        return;
    }
    m_running = static_cast<int>(threads);
    for (size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

void SiteWorkers::Work()
{
    for (;;) {
        if (m_stop)
            break;
        const size_t index = m_next++;
        if (index >= m_count)
            break;
        const int busy = ++m_busy;
        int most = m_mostAtOnce;
        // Raises m_mostAtOnce to busy unless another worker has already stored a higher value.
        while (busy > most && !m_mostAtOnce.compare_exchange_weak(most, busy)) {
        }
        m_job(index);
        --m_busy;
    }
    // The last one out says so; the others are about to end and can be joined at once.
    if (--m_running == 0 && m_finished)
        m_finished();
}

void SiteWorkers::Wait()
{
    for (std::jthread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    m_threads.clear();
}
