#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A bounded pool for work on several sites at once: job i for every i below count, on at most limit
// worker threads, each job on one thread from start to end (a blocking connection stays on the thread
// that opened it). The jobs are taken in index order.
//
// Stop has two strengths. RequestStop asks every job to end after the command it has on the wire and
// starts no further job; Abandon also gives up that command (the jobs read both through the pool).
// The destructor abandons and joins, so no worker outlives the pool.
class SiteWorkers
{
public:
    using Job = std::function<void(size_t index)>;

    SiteWorkers() = default;
    ~SiteWorkers();
    SiteWorkers(const SiteWorkers&) = delete;
    SiteWorkers& operator=(const SiteWorkers&) = delete;

    // Starts min(limit, count) workers and returns at once. finished, when given, is called once on
    // the last worker to end, after its last job. Not while an earlier run is still going.
    void Start(size_t count, int limit, Job job, std::function<void()> finished = {});
    void RequestStop() { m_stop = true; }
    void Abandon() { m_stop = m_abandon = true; }
    bool StopRequested() const { return m_stop; }
    bool Abandoned() const { return m_abandon; }
    // Joins every worker.
    void Wait();
    // True from Start until the last worker has ended.
    bool Running() const { return m_running > 0; }
    // The most workers that were busy at one time in the last run.
    int MostAtOnce() const { return m_mostAtOnce; }

private:
    void Work();

    Job m_job;
    std::function<void()> m_finished;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    std::atomic<int> m_running{0};
    std::atomic<int> m_busy{0};
    std::atomic<int> m_mostAtOnce{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_abandon{false};
    std::vector<std::jthread> m_threads;
};
