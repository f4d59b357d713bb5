#include "update/CheckSchedule.h"

#include <limits>

namespace sitekeep::update {

namespace {

// Seconds from since to now, held at the largest value when a hand-edited time lies far in the past.
int64_t SecondsSince(int64_t since, int64_t now)
{
    if (since < 0 && now > std::numeric_limits<int64_t>::max() + since)
        return std::numeric_limits<int64_t>::max();
    return now - since;
}

} // namespace

CheckPlan PlanChecks(const CheckTimes& times, int64_t now)
{
    CheckPlan plan;
    plan.times = times;
    CheckTimes& t = plan.times;

    // A check time after now would hold the check back until the clock catches up, perhaps for years.
    if (t.lastupdatecheck > now)
        t.lastupdatecheck = 0;
    if (t.lastmsgcheck > now) {
        t.lastmsgcheck = 0;
        t.lastmsgid = "NULL";
    }

    const int64_t interval = static_cast<int64_t>(t.updatecheckinterval) * 86400;
    if (t.updatecheck && (t.updatecheckinterval <= 0 || SecondsSince(t.lastupdatecheck, now) > interval)) {
        plan.checkVersion = true;
        t.lastupdatecheck = now;
    }
    if (SecondsSince(t.lastmsgcheck, now) > kMessageCheckInterval) {
        plan.checkMessages = true;
        t.lastmsgcheck = now;
    }
    return plan;
}

} // namespace sitekeep::update
