#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sitekeep {

// Seconds since 1970 of a date at 00:00 UTC. The day counts on from the month's first day, so a day
// the month does not have runs into the next month (Feb 30 is Mar 1 or 2) and day 0 is the last day
// of the month before. Any year an int can hold.
int64_t UtcDate(int64_t year, int month, int64_t day);

// The year of a time in UTC.
int UtcYear(int64_t time);

// The weekday and date texts of a time in local time: 'Sat' and '2026-12-5 04:20' (the day without
// padding, the month as two digits, the year as its first four characters), as they come out of the
// C library's asctime layout.
void LocalDateTexts(int64_t time, std::string& weekday, std::string& date);

} // namespace sitekeep

// Writes many times as local weekday and date texts. A listing's dates repeat (every file of one
// upload shares its minute, every old file its midnight), so the finished texts are remembered per time;
// composing one costs more than the rest of the line's parse. The UTC offset behind a new text is
// remembered per day, since asking the C library for each one would cost more still; a day whose two
// ends disagree holds a change of offset and is looked up for every time.
class LocalDateFormatter
{
public:
    static const char* const kWeekdays[7];

    LocalDateFormatter();

    // Writes the date text into date (room for 32 bytes) and returns its length; weekday becomes the
    // index into kWeekdays (0 is Sunday).
    size_t Format(int64_t time, int& weekday, char* date);

private:
    long Offset(int64_t time);
    size_t Compose(int64_t time, int& weekday, char* date);

    struct Slot
    {
        int64_t day;
        long offset;
        bool uniform;
    };
    std::vector<Slot> m_slots;

    // One remembered text; the longest is 'yyyy-mm-dd hh:mm'.
    struct Text
    {
        int64_t time;
        char date[16];
        uint8_t length;
        uint8_t weekday;
    };
    std::vector<Text> m_texts;
};
