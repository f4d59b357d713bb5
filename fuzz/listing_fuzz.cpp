// Feeds arbitrary bytes to the listing parser, and each line to the date reader, with a current time
// taken from the input: every entry must have all seven columns, directories first, and a name that
// stands in the listing as it came (zero bytes and all).
#include "net/ListingParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int64_t now = 1781524800; // 2026-06-15
    if (size >= sizeof now) {
        int64_t chosen = 0;
        std::memcpy(&chosen, data, sizeof chosen);
        now = chosen % (int64_t{1} << 40); // within some 35,000 years either side of 1970
        data += sizeof now;
        size -= sizeof now;
    }
    const std::string_view listing(reinterpret_cast<const char*>(data), size);
    const sitekeep::ListingColumns c = sitekeep::ParseListing(listing, now);
    const size_t n = c.names.size();
    if (n == 0 || c.names[0] != ".." || static_cast<size_t>(c.entryCount) != n || c.firstFileIndex < 1 ||
        c.firstFileIndex > c.entryCount)
        std::abort();
    for (const auto* column : {&c.attributes, &c.owners, &c.groups, &c.sizes, &c.dates, &c.times})
        if (column->size() != n)
            std::abort();
    for (size_t i = 1; i < n; ++i) {
        if ((i < static_cast<size_t>(c.firstFileIndex)) != (!c.attributes[i].empty() && c.attributes[i][0] == 'd'))
            std::abort();
        if (listing.find(c.names[i]) == std::string_view::npos)
            std::abort();
    }
    if (c.tooManyEntries)
        std::abort(); // far fewer lines than the most fit in an input of this size

    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string_view::npos)
            end = listing.size();
        (void)sitekeep::ListingLineTime(listing.substr(start, end - start), now, 2026);
        start = end + 1;
    }
    return 0;
}
