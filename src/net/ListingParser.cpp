#include "net/ListingParser.h"

#include "net/LineBlanks.h"
#include "net/LocalDateFormatter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sitekeep {

namespace {

// A date listed with a time of day lies less than this before now.
constexpr int64_t kRecentWindow = 30240000; // 350 days

const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

// Every character counts as a digit: no sign and no check, so a stray letter gives a nonsense number
// rather than a failure. The arithmetic wraps like a 32-bit integer.
int32_t WordNumber(std::string_view word)
{
    uint32_t value = 0;
    for (char c : word)
        value = value * 10 + static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
    return static_cast<int32_t>(value);
}

// 1 to 12 for a three-letter month name in any letter case, 0 otherwise.
int MonthOf(std::string_view word)
{
    if (word.size() != 3)
        return 0;
    char lower[3];
    for (size_t i = 0; i < 3; ++i)
        lower[i] = (word[i] >= 'A' && word[i] <= 'Z') ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    for (int m = 0; m < 12; ++m) {
        if (std::memcmp(lower, kMonths[m], 3) == 0)
            return m + 1;
    }
    return 0;
}

int64_t TimeFromWord(std::string_view word, int month, int32_t day, int64_t now, int currentYear)
{
    const bool shortTime = word.size() == 4 && word[1] == ':';
    const bool longTime = word.size() == 5 && word[2] == ':';
    if (!shortTime && !longTime)
        return UtcDate(WordNumber(word), month, day);
    const int64_t hour = WordNumber(word.substr(0, shortTime ? 1 : 2));
    const int64_t minute = WordNumber(word.substr(shortTime ? 2 : 3, 2));
    for (int64_t year = currentYear - 1; year <= currentYear + 99; ++year) {
        int64_t date = UtcDate(year, month, day);
        if (now - date < kRecentWindow)
            return date + hour * 3600 + minute * 60;
    }
    return 0; // a day so far back that no year in the window fits
}

// Calls visit with every line that ends with LF, without the LF and a CR before it. A last line
// without LF is not a line.
template <typename Visit> void ForEachLine(std::string_view text, Visit&& visit)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
        const char* lf = static_cast<const char*>(found);
        std::string_view line(p, static_cast<size_t>(lf - p));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
        p = lf + 1;
    }
}

// What one line holds, found in one pass over its words.
struct LineScan
{
    std::array<std::string_view, 5> fields{}; // attributes, links, owner, group, size
    size_t ninthField = 0;                    // where field 8 starts; the end of the line when absent
    bool hasDate = false;
    int64_t time = 0;     // the listed date and time read as UTC; 0 without a date
    size_t afterDate = 0; // where the text after the date begins
};

// Fields are separated by runs of blanks, and field 0 starts at the first character even when that is
// a blank. The date is found by walking the words: permission string, link count (a 'folder' column
// in its place has no owner after it), owner, then sizes until the first month name, the day, and the
// time of day or the year.
void ScanLine(std::string_view line, int64_t now, int currentYear, LineScan& scan)
{
    enum class State
    {
        Permissions,
        Links,
        Owner,
        FirstSize,
        Size,
        Day,
        TimeOrYear
    };
    const size_t n = line.size();
    bool walking = n > 0 && std::string_view("-bcdlps").find(line[0]) != std::string_view::npos;
    State state = State::Permissions;
    int month = 0;
    int32_t day = 0;
    size_t field = (n > 0 && line[0] == ' ') ? 1 : 0;
    scan.ninthField = n;
    size_t i = 0;
    LineBlanks blanks(line);
    while (i < n && (field <= 8 || walking)) {
        i = blanks.Next<false>(i);
        if (i == n)
            break;
        const size_t start = i;
        i = blanks.Next<true>(i);
        const std::string_view word(line.data() + start, i - start);
        if (field < scan.fields.size())
            scan.fields[field] = word;
        else if (field == 8)
            scan.ninthField = start;
        ++field;
        if (!walking)
            continue;
        switch (state) {
        case State::Permissions:
            state = State::Links;
            break;
        case State::Links:
            state = (word.size() == 6 && word[0] == 'f') ? State::FirstSize : State::Owner;
            break;
        case State::Owner:
            state = State::FirstSize;
            break;
        case State::FirstSize:
            state = State::Size;
            break;
        case State::Size:
            if ((month = MonthOf(word)) != 0)
                state = State::Day;
            break;
        case State::Day:
            day = WordNumber(word);
            state = State::TimeOrYear;
            break;
        case State::TimeOrYear:
            walking = false;
            if (word.size() < 4)
                break; // too short for a time or a year: no date
            scan.hasDate = true;
            scan.time = TimeFromWord(word, month, day, now, currentYear);
            i = blanks.Next<false>(i);
            scan.afterDate = i;
            break;
        }
    }
}

// Empties columns down to the ".." entry, with room for entries more from a listing of listingBytes
// bytes. Buffers the columns already have are kept: a browser that lists one directory after another
// allocates them (and has the kernel map their pages) once, not for every listing.
void StartColumns(ListingColumns& columns, size_t entries, size_t listingBytes)
{
    auto all = {&columns.attributes, &columns.owners, &columns.groups, &columns.sizes,
                &columns.dates,      &columns.names,  &columns.times};
    // Every column is one buffer, made large enough at once: growing a buffer of megabytes step by
    // step costs more than the parse itself. The names fit in the listing; the short fields are
    // seldom longer than a date.
    for (TextColumn* column : all) {
        column->clear();
        column->reserve(entries + 1, (entries + 1) * 16);
    }
    columns.names.reserve(entries + 1, listingBytes + 2);
    columns.times.reserve(entries + 1, (entries + 1) * 3);
    for (TextColumn* column : all)
        column->push_back(column == &columns.names ? ".." : "");
    columns.firstFileIndex = 1;
    columns.entryCount = 1;
    columns.tooManyEntries = false;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The lines that may be entries (those not blank), found in one walk over the text and visited twice.
// The list keeps its room from one parse to the next on the same thread, up to kKeptLines lines.
constexpr size_t kKeptLines = 1 << 18;

std::vector<std::string_view>& CandidateLines()
{
    thread_local std::vector<std::string_view> lines;
    return lines;
}

// The parse proper of the candidate lines of a listing of listingBytes bytes, into columns; false
// (and columns half filled) past maxEntries entries.
bool FillColumns(const std::vector<std::string_view>& lines, size_t listingBytes, int64_t now, size_t maxEntries,
                 ListingColumns& columns)
{
    const int currentYear = UtcYear(now);
    StartColumns(columns, std::min(lines.size(), maxEntries), listingBytes);

    LocalDateFormatter formatter;
    LineScan scan;
    char date[32];
    int weekday = 0;
    // Directories first, then the other entries, each in listing order: two walks over the lines, and
    // every line is scanned in one of them. Field 0 begins with "d" exactly when the line does.
    for (const bool directories : {true, false}) {
        for (const std::string_view line : lines) {
            if ((line[0] == 'd') != directories)
                continue;
            scan = LineScan();
            ScanLine(line, now, currentYear, scan);
            // The name is everything after the date. That is the ninth field on ordinary lines, and it
            // stays right where the columns differ: a device's "major, minor" size, or no group column.
            const std::string_view name = line.substr(scan.hasDate ? scan.afterDate : scan.ninthField);
            if (name == "." || name == ".." || scan.fields[0] == "total")
                continue;
            if (columns.names.size() > maxEntries)
                return false;
            const size_t length = formatter.Format(scan.time, weekday, date);
            columns.attributes.push_back(scan.fields[0]);
            columns.owners.push_back(scan.fields[2]);
            columns.groups.push_back(scan.fields[3]);
            columns.sizes.push_back(scan.fields[4]);
            columns.dates.push_back(std::string_view(date, length));
            columns.names.push_back(name);
            columns.times.push_back(std::string_view(LocalDateFormatter::kWeekdays[weekday], 3));
        }
        if (directories)
            columns.firstFileIndex = static_cast<int>(columns.names.size());
    }
    columns.entryCount = static_cast<int>(columns.names.size());
    return true;
}

} // namespace

int64_t ListingLineTime(std::string_view line, int64_t now, int currentYear)
{
    LineScan scan;
    ScanLine(line, now, currentYear, scan);
    return scan.time;
}

bool ParseListing(std::string_view listing, int64_t now, ListingColumns& columns, size_t maxEntries)
{
    // A blank line is no entry (some servers end a listing with one), and costs nothing.
    std::vector<std::string_view>& lines = CandidateLines();
    lines.clear();
    ForEachLine(listing, [&](std::string_view line) {
        if (!IsBlank(line))
            lines.push_back(line);
    });
    bool parsed = true;
    // Every entry is a line that is not blank, so up to maxEntries such lines the parse cannot fail.
    // Past that it may, and goes to columns of its own so that a failure leaves the given ones alone.
    if (lines.size() <= maxEntries) {
        FillColumns(lines, listing.size(), now, maxEntries, columns);
    } else {
        ListingColumns fresh;
        parsed = FillColumns(lines, listing.size(), now, maxEntries, fresh);
        if (parsed)
            columns = std::move(fresh);
    }
    lines.clear();
    if (lines.capacity() > kKeptLines)
        lines.shrink_to_fit();
    return parsed;
}

ListingColumns ParseListing(std::string_view listing, int64_t now, size_t maxEntries)
{
    ListingColumns columns;
    if (!ParseListing(listing, now, columns, maxEntries)) {
        columns = ListingColumns();
        StartColumns(columns, 0, 0);
        columns.tooManyEntries = true;
    }
    return columns;
}

} // namespace sitekeep
