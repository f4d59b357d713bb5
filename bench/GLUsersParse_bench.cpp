// Parsing a 50,000-user glFTPD users listing into the active user table, beside a bare line split
// (memchr) over the same text in the same run. The goal is a parse within 10 times the line split.
#include "daemons/glftpd/UserTable.h"
#include "daemons/glftpd/UsersListingParser.h"

#include "LineSplitBaseline.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kUsers = 50000;

// The reply as the connection holds it: "200-" lines in the layout of glFTPD's default template.
const std::string& Listing()
{
    static const std::string listing = [] {
        std::string text = "200- Detailed User Listing...\n";
        char line[160];
        for (int i = 0; i < kUsers; ++i) {
            std::snprintf(line, sizeof line, "200- %-14s %-9s UL:%7dMB DL:%7dMB Credit:%8dMB\n",
                          ("user" + std::to_string(i * 7919 % 1000003)).c_str(), i % 3 ? "users" : "couriers",
                          (i * 37) % 100000, (i * 53) % 100000, (i * 101) % 90000);
            text += line;
        }
        text += "200- Uploaded: 1MB, Downloaded: 1MB, Files Up: 1, Files Down: 1\n";
        text += "200- SITEOPS=1, GADMINS=0, LEECH=0, DELETED=0\n200 50000 Total members.\n";
        return text;
    }();
    return listing;
}

void BM_ParseUsersListing(benchmark::State& state)
{
    const std::string& listing = Listing();
    for (auto _ : state) {
        sitekeep::UserTable table(*sitekeep::ParseUserRows(listing));
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(listing.size()));
    state.counters["users"] = kUsers;
}

void BM_MemchrLineSplit(benchmark::State& state)
{
    RunMemchrLineSplit(state, Listing());
}

} // namespace

// The name index of the table is built on the first look-up, not by the parse.
void BM_FirstLookUp(benchmark::State& state)
{
    const std::vector<sitekeep::UserRow> rows = *sitekeep::ParseUserRows(Listing());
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
