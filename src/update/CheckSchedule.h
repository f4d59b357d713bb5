#pragma once

#include <cstdint>
#include <string>

namespace sitekeep::update {

// The settings that decide when the automatic checks run at start-up. Times are seconds since 1970.
struct CheckTimes
{
    bool updatecheck = true;
    int32_t updatecheckinterval = 7; // days; 0 or less checks at every start
    int64_t lastupdatecheck = 0;
    int64_t lastmsgcheck = 0;
    std::string lastmsgid = "NULL";
};

struct CheckPlan
{
    bool checkVersion = false;
    bool checkMessages = false;
    // The settings to keep: a check that runs is stamped with the time it started, and a time that
    // lies in the future (a clock that was set back) is forgotten.
    CheckTimes times;
};

// The public messages are looked at once a week.
inline constexpr int64_t kMessageCheckInterval = 604800;

// Which automatic checks are due at now.
CheckPlan PlanChecks(const CheckTimes& times, int64_t now);

} // namespace sitekeep::update
