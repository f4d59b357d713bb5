// Parsing a 100,000-line UNIX listing into the browser's columns, beside a bare line split (memchr)
// over the same text in the same run. The goal is a parse within 15 times the line split.
// Compare CPU times: on a busy machine the wall times mostly measure the wait for a core.
#include "net/ListingParser.h"
#include "support/ListingSample.h"

#include "LineSplitBaseline.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>

namespace {

constexpr int kLines = 100000;
constexpr int64_t kNow = sitekeep::test::kSampleListingNow;

const std::string& Listing()
{
    static const std::string listing = sitekeep::test::SampleListing(kLines);
    return listing;
}

// The browser's parse: into the columns of the listing before, whose buffers it reuses.
void BM_ParseListing(benchmark::State& state)
{
    const std::string& listing = Listing();
    sitekeep::ListingColumns columns;
    for (auto _ : state) {
        sitekeep::ParseListing(listing, kNow, columns);
        benchmark::DoNotOptimize(columns);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(listing.size()));
    state.counters["lines"] = kLines;
}

// The same parse into new columns every time: what allocating the buffers and faulting their pages in
// adds.
void BM_ParseListingFreshColumns(benchmark::State& state)
{
    const std::string& listing = Listing();
    for (auto _ : state) {
        sitekeep::ListingColumns columns = sitekeep::ParseListing(listing, kNow);
        benchmark::DoNotOptimize(columns);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(listing.size()));
}

void BM_MemchrLineSplit(benchmark::State& state)
{
    RunMemchrLineSplit(state, Listing());
}

// What the column layout alone costs: copying a parsed result makes the same seven columns without
// reading the listing. The parse's own work is the difference.
void BM_CopyParsedColumns(benchmark::State& state)
{
    const sitekeep::ListingColumns parsed = sitekeep::ParseListing(Listing(), kNow);
    for (auto _ : state) {
        sitekeep::ListingColumns copy = parsed;
        benchmark::DoNotOptimize(copy);
    }
}

} // namespace

BENCHMARK(BM_ParseListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseListingFreshColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyParsedColumns)->Unit(benchmark::kMillisecond);
