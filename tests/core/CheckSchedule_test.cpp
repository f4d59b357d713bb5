/*
 * Table test of PlanChecks, which takes the stored CheckTimes and the current time and decides
 * whether to check for a new version and for messages. It also returns the times to store back.
 * The stored fields are, in order: updatecheck, updatecheckinterval in days, lastupdatecheck,
 * lastmsgcheck and lastmsgid. The first two must come back unchanged. The cases pin the
 * boundaries: a time exactly one interval old is not yet due, times in the future are dropped, and
 * extreme values must not overflow.
 */
#include "update/CheckSchedule.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sitekeep::update;

TEST(CheckSchedule, WhenTheChecksRun)
{
    // A fixed "now" keeps every expected time independent of the real clock.
    constexpr int64_t now = 1'700'000'000;
    constexpr int64_t week = 7 * 86400;
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case
    {
        const char* what;
        CheckTimes before;
        bool version, messages;
        int64_t lastupdatecheck, lastmsgcheck;
        const char* lastmsgid;
    } cases[] = {
        {"first start", {true, 7, 0, 0, "NULL"}, true, true, now, now, "NULL"},
        {"interval 0 checks at every start", {true, 0, now - 1, now - 1, "m1"}, true, false, now, now - 1, "m1"},
        {"negative interval as 0", {true, -3, now - 1, now - 1, "m1"}, true, false, now, now - 1, "m1"},
        {"exactly the interval is not past it",
         {true, 7, now - week, now - week, "m1"},
         false,
         false,
         now - week,
         now - week,
         "m1"},
        {"a second past both", {true, 7, now - week - 1, now - week - 1, "m1"}, true, true, now, now, "m1"},
        {"update check off", {false, 0, 0, now - 5, "m1"}, false, false, 0, now - 5, "m1"},
        {"interval in days", {true, 2, now - 2 * 86400 - 1, now, "m1"}, true, false, now, now, "m1"},
        {"a huge interval", {true, std::numeric_limits<int32_t>::max(), 0, now, "m1"}, false, false, 0, now, "m1"},
        // A clock that was set back: the times in the future are forgotten, so the checks run.
        {"message time in the future", {true, 7, now, now + 1, "m9"}, false, true, now, now, "NULL"},
        {"update time in the future", {true, 7, now + 86400, now, "m1"}, true, false, now, now, "m1"},
        {"future update time, check off", {false, 7, now + 86400, now, "m1"}, false, false, 0, now, "m1"},
        // Hand-edited extremes must not overflow.
        {"times at the lowest value", {true, 7, kMin, kMin, "m1"}, true, true, now, now, "m1"},
    };
    // Worked example: with interval 7, week is 604800 seconds. A stored time of now - 604800 is
    // not due, while now - 604801 is, and it is replaced by now. The message check does not follow
    // the interval: with interval 0, a message check one second old is not repeated.
    for (const Case& c : cases) {
        const CheckPlan plan = PlanChecks(c.before, now);
        EXPECT_EQ(plan.checkVersion, c.version) << c.what;
        EXPECT_EQ(plan.checkMessages, c.messages) << c.what;
        EXPECT_EQ(plan.times.lastupdatecheck, c.lastupdatecheck) << c.what;
        EXPECT_EQ(plan.times.lastmsgcheck, c.lastmsgcheck) << c.what;
        EXPECT_EQ(plan.times.lastmsgid, c.lastmsgid) << c.what;
        // The plan must pass the setting and the interval through untouched, including a negative
        // interval that is treated as 0.
        EXPECT_EQ(plan.times.updatecheck, c.before.updatecheck) << c.what;
        EXPECT_EQ(plan.times.updatecheckinterval, c.before.updatecheckinterval) << c.what;
    }
}
