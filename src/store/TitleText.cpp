#include "store/TitleText.h"

#include <cstdio>

namespace {

// Every occurrence, left to right; inserted text is not searched again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    std::string::size_type pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

std::string TwoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// Interval minus counter. A countdown below ten gets a leading zero, as a clock would show it; a
// negative one (an interval of 0 or less in the settings) is shown as it is.
std::string Countdown(const TitleValues& v)
{
    const int left = v.antiIdleInterval - v.antiIdleCounter;
    std::string text = std::to_string(left);
    if (left >= 0 && left < 10)
        text.insert(text.begin(), '0');
    return text;
}

// "%L", "%I" and "%N", shared by the title and the info text.
void ExpandCounters(std::string& text, const TitleValues& v)
{
    ReplaceAll(text, "%L", TwoDigits(v.onlineMinute) + ":" + TwoDigits(v.onlineSecond));
    ReplaceAll(text, "%I", TwoDigits(v.idleMinute) + ":" + TwoDigits(v.idleSecond));
    ReplaceAll(text, "%N", Countdown(v));
}

} // namespace

std::string ExpandTitle(std::string format, const TitleValues& values)
{
    for (const char* lower : {"%v", "%s", "%l", "%i", "%n"}) {
        std::string upper = lower;
        upper[1] = static_cast<char>(upper[1] - 'a' + 'A');
        ReplaceAll(format, lower, upper);
    }
    ExpandCounters(format, values);
    ReplaceAll(format, "%U", "");
    ReplaceAll(format, "%u", "");
    ReplaceAll(format, "%V", SITEKEEP_VERSION);
    ReplaceAll(format, "%S", values.siteName);
    return format;
}

std::string ExpandInfoText(std::string format, const TitleValues& values)
{
    for (const char* lower : {"%d", "%h", "%m", "%s", "%l", "%i", "%n"}) {
        std::string upper = lower;
        upper[1] = static_cast<char>(upper[1] - 'a' + 'A');
        ReplaceAll(format, lower, upper);
    }
    ReplaceAll(format, "%D", std::to_string(values.year) + "-" + TwoDigits(values.month) + "-" + TwoDigits(values.day));
    ReplaceAll(format, "%H", TwoDigits(values.hour));
    ReplaceAll(format, "%M", TwoDigits(values.minute));
    ReplaceAll(format, "%S", TwoDigits(values.second));
    ExpandCounters(format, values);
    return format;
}
