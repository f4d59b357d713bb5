/*
 * Turns seconds since 1970 into UTC dates and years, and into local date texts such as "2024-03-5
 * 09:07" with a weekday index into kWeekdays. LocalDateFormatter keeps two caches. m_slots holds
 * each day's UTC offset. m_texts holds finished texts by time. Format looks up the text cache
 * first, and only on a miss calls Compose, which takes the offset from Offset and then writes the
 * text.
 */
#include "net/LocalDateFormatter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>

namespace {

constexpr int64_t kDay = 86400;
// Format takes the top kTextBits bits of a 64-bit product as the slot, so m_texts must hold
// exactly 1 << kTextBits entries.
constexpr int kTextBits = 12; // 4096 remembered texts

// Days since 1970-01-01 of a proleptic Gregorian date (the algorithm of H. Hinnant's date library).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Rounds toward minus infinity: FloorDiv(-1, 86400) is 0 - 1 = -1, so the last second before
    // 1970 falls on day -1, not day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

long LookupOffset(int64_t time)
{
    const auto t = static_cast<time_t>(time);
    std::tm local{};
    return ::localtime_r(&t, &local) ? local.tm_gmtoff : 0; // beyond the C library's years: UTC
}

} // namespace

namespace sitekeep {

int64_t UtcDate(int64_t year, int month, int64_t day)
{
    // The day is added to the month's first day, so an overlong day runs on: 2023, month 2, day 30
    // is Feb 1 plus 29 days, which is Mar 2.
    return (DaysFromCivil(year, static_cast<unsigned>(month), 1) + day - 1) * kDay;
}

int UtcYear(int64_t time)
{
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(FloorDiv(time, kDay), year, month, day);
    return static_cast<int>(year);
}

void LocalDateTexts(int64_t time, std::string& weekday, std::string& date)
{
    LocalDateFormatter formatter;
    char text[32];
    int day = 0;
    // Format writes no terminator; its returned length bounds the text.
    date.assign(text, formatter.Format(time, day, text));
    weekday = LocalDateFormatter::kWeekdays[day];
}

} // namespace sitekeep

const char* const LocalDateFormatter::kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// No listed time is INT64_MIN: the years a listing can give stay far from it.
LocalDateFormatter::LocalDateFormatter()
    : m_slots(4096, Slot{INT64_MIN, 0, false}), m_texts(size_t{1} << kTextBits, Text{INT64_MIN, {}, 0, 0})
{
    ::tzset();
}

long LocalDateFormatter::Offset(int64_t time)
{
    const int64_t day = FloorDiv(time, kDay);
    // Masking with size - 1 needs a power-of-two slot count. A negative day becomes a large
    // unsigned value and still maps into the table.
    Slot& slot = m_slots[static_cast<uint64_t>(day) & (m_slots.size() - 1)];
    if (slot.day != day) {
        slot.day = day;
        slot.offset = LookupOffset(day * kDay);
        // When the offsets at the day's first and last second match, every time of that day takes
        // the cached offset. Otherwise each call looks up its own time.
        slot.uniform = slot.offset == LookupOffset(day * kDay + kDay - 1);
    }
    return slot.uniform ? slot.offset : LookupOffset(time);
}

size_t LocalDateFormatter::Format(int64_t time, int& weekday, char* date)
{
    // Listed times are whole minutes more often than not; the multiplier spreads them over the slots.
    constexpr uint64_t kSpread = 0x9e3779b97f4a7c15;
    // Another time with the same slot just overwrites it; the check on text.time keeps a stale
    // text from being returned.
    Text& text = m_texts[(static_cast<uint64_t>(time) * kSpread) >> (64 - kTextBits)];
    if (text.time != time) {
        int day = 0;
        text.time = time;
        text.length = static_cast<uint8_t>(Compose(time, day, text.date));
        text.weekday = static_cast<uint8_t>(day);
    }
    weekday = text.weekday;
    // The whole date buffer is copied, not just length bytes, so the caller's buffer must hold
    // sizeof text.date bytes.
    std::memcpy(date, text.date, sizeof text.date);
    return text.length;
}

size_t LocalDateFormatter::Compose(int64_t time, int& weekday, char* date)
{
    // asctime gives 'Www Mmm dd hh:mm:ss yyyy'; the texts are its weekday, and its year, month number,
    // day without the padding blank and time without seconds.
    const int64_t local = time + Offset(time);
    const int64_t days = FloorDiv(local, kDay);
    const auto seconds = static_cast<unsigned>(local - days * kDay);
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    // days % 7 can be negative, and adding 11 keeps the result in range: day 0 gives 11 % 7 = 4
    // ("Thu"), and day -1 gives 3 ("Wed").
    weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday

    char yearText[24];
    const auto converted = std::to_chars(yearText, yearText + sizeof yearText, year);
    // Only the first four characters of the year are kept, so a fifth digit is cut off.
    const size_t yearLength = std::min<size_t>(4, static_cast<size_t>(converted.ptr - yearText));
    char* p = std::copy(yearText, yearText + yearLength, date);
    auto two = [&p](unsigned v) {
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    *p++ = '-';
    two(month);
    *p++ = '-';
    // The day has no leading zero: day 5 gives "5", while month, hour and minute always take two
    // digits.
    if (day >= 10)
        *p++ = static_cast<char>('0' + day / 10);
    *p++ = static_cast<char>('0' + day % 10);
    *p++ = ' ';
    two(seconds / 3600);
    *p++ = ':';
    two(seconds / 60 % 60);
    return static_cast<size_t>(p - date);
}
