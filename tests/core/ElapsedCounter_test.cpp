#include "clock/ElapsedCounter.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using sitekeep::test::ZoneGuard;

namespace {

bool WaitFor(const ElapsedCounter& c, int64_t value)
{
    for (int i = 0; i < 2000 && c.Value() < value; ++i)
        std::this_thread::sleep_for(1ms);
    return c.Value() >= value;
}

} // namespace

TEST(ElapsedCounter, StopwatchFieldsComeFromTheValueInAnyZone)
{
    // A zone half an hour off universal time would shift the minutes of a local-time breakdown.
    for (const char* zone : {"UTC0", "<IST>-5:30", "<NST>3:30"}) {
        ZoneGuard tz(zone);
        ElapsedCounter c(ElapsedCounter::Kind::Stopwatch);
        c.Set(1);
        EXPECT_EQ(c.MinuteText(), "00") << zone;
        EXPECT_EQ(c.SecondText(), "01") << zone;
        c.Set(75);
        EXPECT_EQ(c.MinuteText(), "01") << zone;
        EXPECT_EQ(c.SecondText(), "15") << zone;
        c.Set(3600 + 61);
        EXPECT_EQ(c.HourText(), "01") << zone;
        EXPECT_EQ(c.MinuteText(), "01") << zone;
    }
}

TEST(ElapsedCounter, ClockFieldsFollowLocalTime)
{
    ZoneGuard tz("<IST>-5:30");
    ElapsedCounter c(ElapsedCounter::Kind::Clock);
    c.Set(1716200000); // 2024-05-20 10:13:20 UTC, 15:43:20 at +05:30 (a Monday)
    ElapsedCounter::Fields f = c.Read();
    EXPECT_EQ(f.month, 4);
    EXPECT_EQ(f.monthName, "Maj");
    EXPECT_EQ(f.dayName, "M\xC3\xA5n");
    EXPECT_EQ(f.weekday, 1);
    EXPECT_EQ(f.dayOfYear, 141);
    EXPECT_EQ(f.week, 21); // "%U" gives 20 for that Monday
    EXPECT_EQ(c.DateText(), "2024-05-20");
    EXPECT_EQ(c.HourText(), "15");
    EXPECT_EQ(c.MinuteText(), "43");
    EXPECT_EQ(c.SecondText(), "20");
}

TEST(ElapsedCounter, ValueIsSixtyFourBitPast2038)
{
    ZoneGuard tz("UTC0");
    ElapsedCounter c(ElapsedCounter::Kind::Clock);
    c.Set(int64_t{4102444800}); // 2100-01-01 00:00:00 UTC
    EXPECT_EQ(c.Value(), int64_t{4102444800});
    EXPECT_EQ(c.DateText(), "2100-01-01");
}

TEST(ElapsedCounter, WorkerTicksAndStops)
{
    ElapsedCounter c(ElapsedCounter::Kind::Stopwatch, 2ms);
    c.Set(0);
    c.Start();
    c.Start(); // a second start keeps the one worker
    EXPECT_TRUE(c.IsRunning());
    ASSERT_TRUE(WaitFor(c, 3));
    c.Stop();
    for (int i = 0; i < 2000 && c.IsWorkerAlive(); ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(c.IsWorkerAlive());
    c.Set(0);
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(c.Value(), 0) << "a stopped and reset stopwatch stays at zero";

    c.Start(); // a new worker after the old one ended
    ASSERT_TRUE(WaitFor(c, 2));
}

TEST(ElapsedCounter, DestructionDoesNotWaitForTheSleep)
{
    // A one-hour tick: the destructor must wake the worker, or this test hangs until ctest's timeout.
    auto c = std::make_unique<ElapsedCounter>(ElapsedCounter::Kind::Stopwatch, std::chrono::hours(1));
    c->Start();
    c.reset();
    SUCCEED();
}
