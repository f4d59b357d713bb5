/*
 * Keeps a seconds value and its local-time calendar fields under one mutex. Set and the worker
 * thread both change them through Recompute, and the read methods copy a whole Fields under the
 * same lock. Start launches a worker that adds one each tick while running. Stop only clears the
 * flag, and the worker sees it at its next wake. The destructor sets m_quit and wakes the worker
 * at once so it can be joined.
 */
#include "clock/ElapsedCounter.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

const char* const ElapsedCounter::kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun",
                                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
// Kept as UTF-8 text, the encoding of everything the program shows.
const char* const ElapsedCounter::kDayNames[7] = {"S\xC3\xB6n", "M\xC3\xA5n", "Tis", "Ons", "Tor", "Fre", "L\xC3\xB6r"};

namespace {

std::string TwoDigits(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

ElapsedCounter::ElapsedCounter(Kind kind, std::chrono::milliseconds tick) : m_kind(kind), m_tick(tick)
{
    std::lock_guard lock(m_mutex);
    // Value 0 fills the fields before any worker exists.
    Recompute(0);
}

ElapsedCounter::~ElapsedCounter()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_running = false;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void ElapsedCounter::Set(int64_t seconds)
{
    std::lock_guard lock(m_mutex);
    Recompute(seconds);
}

void ElapsedCounter::SetNow()
{
    Set(static_cast<int64_t>(std::time(nullptr)));
}

void ElapsedCounter::Start()
{
    std::lock_guard lock(m_mutex);
    m_running = true;
    // Run clears m_workerAlive while still holding this mutex, so a new thread is started only
    // after the old loop has left.
    if (m_workerAlive)
        return; // a worker that is still finishing its sleep simply keeps counting
    if (m_worker.joinable())
        m_worker.join(); // an earlier worker has ended; reap it
    m_workerAlive = true;
    m_worker = std::thread(&ElapsedCounter::Run, this);
}

void ElapsedCounter::Stop()
{
    // No lock is needed, since m_running is atomic; a sleeping worker sees it false after its wait
    // and exits without adding a second.
    m_running = false;
}

void ElapsedCounter::Run()
{
    std::unique_lock lock(m_mutex);
    while (m_running && !m_quit) {
        // The wait ends early only for m_quit; after a Stop the worker sleeps out the rest of the
        // tick.
        m_wake.wait_for(lock, m_tick, [this] { return m_quit; });
        // A counter stopped during the sleep does not add the second: a stopwatch that is stopped and
        // reset stays at zero.
        if (m_quit || !m_running)
            break;
        // Counting goes on from the current value, so a Set made during the sleep is where the
        // count continues.
        Recompute(m_fields.value + 1);
    }
    m_workerAlive = false;
}

void ElapsedCounter::Recompute(int64_t value)
{
    Fields& f = m_fields;
    f.value = value;
    std::time_t t = static_cast<std::time_t>(value);
    std::tm tm{};
    // A value localtime_r cannot convert leaves all-zero fields.
    if (!localtime_r(&t, &tm))
        tm = std::tm{};
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon;
    f.weekday = tm.tm_wday;
    f.day = tm.tm_mday;
    f.dayOfYear = tm.tm_yday + 1;
    char week[8] = "0";
    std::strftime(week, sizeof week, "%U", &tm);
    // "%U" starts at 00 for days before the first Sunday; adding one makes that first partial week
    // 1.
    f.week = std::atoi(week) + 1;
    if (m_kind == Kind::Stopwatch) {
        // A stopwatch reads the value as a duration: 3725 gives 01:02:05. Negatives show 00:00:00,
        // and hours wrap at 24.
        int64_t v = value < 0 ? 0 : value;
        f.hour = static_cast<int>((v / 3600) % 24);
        f.minute = static_cast<int>((v / 60) % 60);
        f.second = static_cast<int>(v % 60);
    } else {
        f.hour = tm.tm_hour;
        f.minute = tm.tm_min;
        f.second = tm.tm_sec;
    }
    f.monthName = kMonthNames[f.month >= 0 && f.month < 12 ? f.month : 0];
    f.dayName = kDayNames[f.weekday >= 0 && f.weekday < 7 ? f.weekday : 0];
}

ElapsedCounter::Fields ElapsedCounter::Read() const
{
    std::lock_guard lock(m_mutex);
    return m_fields;
}

int64_t ElapsedCounter::Value() const
{
    std::lock_guard lock(m_mutex);
    return m_fields.value;
}

std::string ElapsedCounter::HourText() const
{
    return TwoDigits(Read().hour);
}

std::string ElapsedCounter::MinuteText() const
{
    return TwoDigits(Read().minute);
}

std::string ElapsedCounter::SecondText() const
{
    return TwoDigits(Read().second);
}

std::string ElapsedCounter::DateText() const
{
    Fields f = Read();
    // month is 0 to 11, hence the +1: month 0 shows as 01.
    return std::to_string(f.year) + "-" + TwoDigits(f.month + 1) + "-" + TwoDigits(f.day);
}
