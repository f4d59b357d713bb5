// Parsing a 50,000-user glFTPD users listing into the active user table, beside a bare line split
// (memchr) over the same text in the same run. The goal is a parse within 10 times the line split.
#include "daemons/glftpd/UserTable.h"
#include "daemons/glftpd/UsersListingParser.h"

#include "LineSplitBaseline.h"
#include "UsersListingSample.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ParseUsersListing(benchmark::State& state)
{
    const std::string& listing = UsersListingSample();
    for (auto _ : state) {
        sitekeep::UserTable table(*sitekeep::ParseUserRows(listing));
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(listing.size()));
    state.counters["users"] = kSampleUsers;
}

void BM_MemchrLineSplit(benchmark::State& state)
{
    RunMemchrLineSplit(state, UsersListingSample());
}

} // namespace

// The name index of the table is built on the first look-up, not by the parse.
void BM_FirstLookUp(benchmark::State& state)
{
    const std::vector<sitekeep::UserRow> rows = *sitekeep::ParseUserRows(UsersListingSample());
    for (auto _ : state) {
        state.PauseTiming();
        sitekeep::UserTable table(rows);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table.Find("user7919"));
    }
}

BENCHMARK(BM_ParseUsersListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLookUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);
