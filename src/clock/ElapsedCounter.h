#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// A seconds counter that a worker thread advances by one every tick, with the calendar fields of its
// value in local time. Used as the main window's clock and as the connection's online and idle
// stopwatches.
class ElapsedCounter
{
public:
    enum class Kind
    {
        Clock,
        Stopwatch
    };

    // The calendar fields of one value. A display may mix two successive seconds; a snapshot never does.
    struct Fields
    {
        int64_t value = 0;
        int year = 0;
        int month = 0; // 0 to 11
        int week = 0;  // "%U" week number plus one
        int weekday = 0;
        int day = 0;
        int dayOfYear = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        std::string monthName;
        std::string dayName;
    };

    // A stopwatch takes hour, minute and second straight from the value, so a time zone with a
    // half-hour offset does not shift its minutes; a clock takes them from the local-time breakdown.
    explicit ElapsedCounter(Kind kind = Kind::Stopwatch,
                            std::chrono::milliseconds tick = std::chrono::milliseconds(1000));
    ~ElapsedCounter();
    ElapsedCounter(const ElapsedCounter&) = delete;
    ElapsedCounter& operator=(const ElapsedCounter&) = delete;

    void Set(int64_t seconds);
    void SetNow();
    void Start();
    void Stop();

    bool IsRunning() const { return m_running.load(); }
    bool IsWorkerAlive() const { return m_workerAlive.load(); }

    Fields Read() const;
    int64_t Value() const;
    std::string HourText() const;
    std::string MinuteText() const;
    std::string SecondText() const;
    std::string DateText() const;

    static const char* const kMonthNames[12];
    static const char* const kDayNames[7];

private:
    void Recompute(int64_t value); // caller holds m_mutex
    void Run();

    const Kind m_kind;
    const std::chrono::milliseconds m_tick;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    Fields m_fields;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_workerAlive{false};
    bool m_quit = false; // guarded by m_mutex; set only by the destructor
    std::thread m_worker;
};
