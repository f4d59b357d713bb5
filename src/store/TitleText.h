#pragma once

#include <string>

// What the title bar and the info field can show, read once per timer tick. Minutes and seconds of
// the two stopwatches only: the hours are not shown, so "%L" starts again at 00:00 every hour.
struct TitleValues
{
    int onlineMinute = 0;
    int onlineSecond = 0;
    int idleMinute = 0;
    int idleSecond = 0;
    int antiIdleInterval = 0; // the "antiidle" interval in seconds
    int antiIdleCounter = 0;  // seconds counted since the last anti-idle command
    std::string siteName;     // the connection's site name ("Tarn Sitekeep " when none)
    // The local clock.
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The title: "%L" online time, "%I" idle time, "%N" anti-idle countdown, "%U" nothing, "%V" the
// version, "%S" the site name. Lower-case forms count as upper case.
std::string ExpandTitle(std::string format, const TitleValues& values);

// The info text under the command line: "%D" the local date, "%H" "%M" "%S" the local time, and "%L",
// "%I", "%N" as in the title.
std::string ExpandInfoText(std::string format, const TitleValues& values);
