#pragma once

#include "net/TextColumn.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// The parsed "LIST -al" text in the seven columns of the remote browser. Element i of every column
// describes one entry: element 0 is "..", then the directories, then the other entries (files, links,
// devices), each group in listing order.
struct ListingColumns
{
    TextColumn attributes;
    TextColumn owners;
    TextColumn groups;
    TextColumn sizes;
    TextColumn dates; // local time, 'yyyy-mm-d hh:mm' as LocalDateTexts writes it
    TextColumn names;
    TextColumn times;       // three-letter English weekday
    int firstFileIndex = 1; // number of directory entries including ".."
    int entryCount = 1;     // number of entries including ".."
    // The listing has more entries than the parse was allowed to keep; the columns hold none of them.
    bool tooManyEntries = false;
};

// The most entries a listing may have: each costs seven texts, so a few bytes per line of input could
// otherwise ask for many times the listing's size in memory.
inline constexpr size_t kMaxListingEntries = 1000000;

// Parses a UNIX long listing as glFTPD, ioFTPD and RaidenFTPD send it. Every line that ends with LF
// is an entry unless it is blank, its name is "." or "..", or its first field is "total". Fields are separated by
// runs of blanks: attributes, links, owner, group, size. The name is everything after the date, so
// names with blanks and link targets ('lnk -> target') stay whole and a device's "major, minor" does
// not shift it; a line without a date takes its name from the ninth field on. A line that lacks fields
// gives empty texts for them; bytes such as a zero byte stay part of their field. now is the current
// time in seconds since 1970 (UTC); it decides the year of dates listed with a time of day. The memory
// taken grows with the entries kept, never with blank lines; past maxEntries entries the result has
// tooManyEntries set and no entry at all.
ListingColumns ParseListing(std::string_view listing, int64_t now, size_t maxEntries = kMaxListingEntries);

// The same parse into columns that a listing filled before, reusing their buffers. Past maxEntries
// entries it returns false and leaves columns as they were (tooManyEntries stays unset).
bool ParseListing(std::string_view listing, int64_t now, ListingColumns& columns,
                  size_t maxEntries = kMaxListingEntries);

// The modification time of one listing line in seconds since 1970, reading the listed date and time as
// UTC; 0 when the line carries no date. A date listed with a time of day ('Jan 10 12:34') gets the
// first year from currentYear - 1 on for which it lies less than 350 days before now. A day that the
// month does not have counts on from the month's start (Feb 30 is Mar 1 or 2).
int64_t ListingLineTime(std::string_view line, int64_t now, int currentYear);

} // namespace sitekeep
