// "sitekeep-cli play" of 5 commands on 8 simulated sites whose link takes 100 ms a round trip
// (sitekeep-sim --rtt 100): one site at a time, 4 at once and 8 at once, beside the floor, the
// slowest of the 8 sites played alone, measured in the same run. The goal: with 8 at once within
// 1.3 times the floor.
#include "support/Process.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace sitekeep::test;
using Clock = std::chrono::steady_clock;

constexpr int kSites = 8;
const std::vector<std::string> kCommands = {"WHO", "GROUPS", "USER bob", "SWHO", "USERS"};

struct Sites
{
    std::vector<std::unique_ptr<SimulatorProcess>> simulators;
    std::unique_ptr<TempDir> config;
    bool ok = true;
};

Sites& EightSites()
{
    static Sites sites = [] {
        Sites s;
        s.config = std::make_unique<TempDir>();
        for (int i = 0; i < kSites; ++i) {
            s.simulators.push_back(std::make_unique<SimulatorProcess>(std::vector<std::string>{"--rtt", "100"}));
            const int port = s.simulators.back()->Port();
            s.ok = s.ok && port != 0 &&
                   RunProcess({SITEKEEP_CLI_PATH, "--config-dir", s.config->Path(), "add-site", "--name",
                               "s" + std::to_string(i), "--host", "127.0.0.1", "--port", std::to_string(port), "--user",
                               "demo", "--daemon", "glFTPD", "--passive"},
                              "demo\n")
                           .exitCode == 0;
        }
        return s;
    }();
    return sites;
}

// Seconds for one play on these sites.
double Play(benchmark::State& state, const std::vector<int>& sites, int parallel)
{
    std::vector<std::string> argv = {SITEKEEP_CLI_PATH, "--config-dir",          EightSites().config->Path(), "play",
                                     "--parallel",      std::to_string(parallel)};
    for (int site : sites) {
        argv.push_back("--site");
        argv.push_back("s" + std::to_string(site));
    }
    argv.insert(argv.end(), kCommands.begin(), kCommands.end());
    const Clock::time_point start = Clock::now();
    const ProcessResult r = RunProcess(argv, {}, std::chrono::seconds(120));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (r.exitCode != 0)
        state.SkipWithError(("sitekeep-cli failed: " + r.err).c_str());
    return seconds;
}

double g_floor = 0; // seconds; set by BM_PlayFloor, which runs first

// The floor: each site played alone, the slowest of them.
void BM_PlayFloor(benchmark::State& state)
{
    if (!EightSites().ok) {
        state.SkipWithError("the simulators did not start");
        return;
    }
    for (auto _ : state) {
        double slowest = 0;
        for (int site = 0; site < kSites; ++site)
            slowest = std::max(slowest, Play(state, {site}, 1));
        state.SetIterationTime(slowest);
        g_floor = g_floor == 0 ? slowest : std::min(g_floor, slowest);
    }
}

void BM_PlayEight(benchmark::State& state)
{
    if (!EightSites().ok) {
        state.SkipWithError("the simulators did not start");
        return;
    }
    const int parallel = static_cast<int>(state.range(0));
    std::vector<int> all(kSites);
    for (int i = 0; i < kSites; ++i)
        all[static_cast<size_t>(i)] = i;
    double best = 0;
    for (auto _ : state) {
        const double seconds = Play(state, all, parallel);
        state.SetIterationTime(seconds);
        best = best == 0 ? seconds : std::min(best, seconds);
    }
    if (g_floor > 0)
        state.counters["x_floor"] = best / g_floor;
}

} // namespace

BENCHMARK(BM_PlayFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PlayEight)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
