// Parsing a 100,000-line UNIX listing into the browser's columns, beside a bare line split (memchr)
// over the same text in the same run. The goal is a parse within 15 times the line split.
#include "net/ListingParser.h"

#include "LineSplitBaseline.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>

namespace {

constexpr int kLines = 100000;
constexpr int64_t kNow = 1781524800; // 2026-06-15 12:00:00 UTC

const std::string& Listing()
{
    static const std::string listing = [] {
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::string text = "total 400000\r\n";
        char line[256];
        for (int i = 0; i < kLines - 1; ++i) {
            const bool dir = i % 10 == 0;
            const bool recent = i % 3 != 0;
            char when[16];
            if (recent)
                std::snprintf(when, sizeof when, "%02d:%02d", i % 24, i % 60);
            else
                std::snprintf(when, sizeof when, " %d", 1995 + i % 30);
            std::snprintf(line, sizeof line, "%s   1 glftpd   NoGroup  %10d %s %2d %5s %s.Release.%d-GRP%s\r\n",
                          dir ? "drwxrwxrwx" : "-rw-r--r--", dir ? 4096 : (i * 7919) % 100000000, months[i % 12],
                          1 + i % 28, when, dir ? "Some" : "some file", i, dir ? "" : ".rar");
            text += line;
        }
        return text;
    }();
    return listing;
}

void BM_ParseListing(benchmark::State& state)
{
    const std::string& listing = Listing();
    for (auto _ : state) {
        sitekeep::ListingColumns columns = sitekeep::ParseListing(listing, kNow);
        benchmark::DoNotOptimize(columns.names.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(listing.size()));
    state.counters["lines"] = kLines;
}

void BM_MemchrLineSplit(benchmark::State& state)
{
    RunMemchrLineSplit(state, Listing());
}

// What the column layout alone costs: copying a parsed result makes the same 700,000 strings (and
// their allocations) without reading the listing. The parse's own work is the difference.
void BM_CopyParsedColumns(benchmark::State& state)
{
    const sitekeep::ListingColumns parsed = sitekeep::ParseListing(Listing(), kNow);
    for (auto _ : state) {
        sitekeep::ListingColumns copy = parsed;
        benchmark::DoNotOptimize(copy.names.data());
    }
}

} // namespace

BENCHMARK(BM_ParseListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyParsedColumns)->Unit(benchmark::kMillisecond);
