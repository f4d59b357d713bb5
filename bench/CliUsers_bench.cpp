// "sitekeep-cli users t" against the simulator with 50,000 users, beside "sitekeep-cli run t USERS" (the
// same listing, printed raw) in the same run: what reading the listing into the user table and writing
// it as TSV costs on top of fetching it. The goal is within 1.2 times.
#include "support/Process.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace sitekeep::test;

struct Site
{
    std::unique_ptr<SimulatorProcess> simulator;
    std::unique_ptr<TempDir> config;
};

Site& BigSite()
{
    static Site site = [] {
        Site s;
        s.simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--users", "50000"});
        s.config = std::make_unique<TempDir>();
        RunProcess({SITEKEEP_CLI_PATH, "--config-dir", s.config->Path(), "add-site", "--name", "t", "--host",
                    "127.0.0.1", "--port", std::to_string(s.simulator->Port()), "--user", "demo", "--daemon", "glFTPD",
                    "--passive"},
                   "demo\n");
        return s;
    }();
    return site;
}

void RunCli(benchmark::State& state, const std::vector<std::string>& command)
{
    Site& site = BigSite();
    if (site.simulator->Port() == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    std::vector<std::string> argv = {SITEKEEP_CLI_PATH, "--config-dir", site.config->Path()};
    argv.insert(argv.end(), command.begin(), command.end());
    size_t bytes = 0;
    for (auto _ : state) {
        const ProcessResult r = RunProcess(argv, {}, std::chrono::seconds(120));
        if (r.exitCode != 0) {
            state.SkipWithError(("sitekeep-cli failed: " + r.err).c_str());
            return;
        }
        bytes = r.out.size();
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
}

void BM_CliUsers(benchmark::State& state)
{
    RunCli(state, {"users", "t"});
}

void BM_CliRunUsers(benchmark::State& state)
{
    RunCli(state, {"run", "t", "USERS"});
}

} // namespace

BENCHMARK(BM_CliRunUsers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliUsers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliRunUsers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Name("BM_CliRunUsers/again");
