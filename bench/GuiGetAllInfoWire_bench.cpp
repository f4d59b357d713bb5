// Get All Info of the glFTPD extended user list over a link with a round trip (the simulator's --rtt):
// one query at a time against pipelined windows of 8 and 32, beside the floor of the run (the
// simulator's own CPU time for the queries, plus one round trip). Also the program's CPU time per user
// on loopback, the figure that the progress strip's repaints and the list's per-row updates drove up.
//
// Arguments: round trip (ms), window (1: one at a time), users. One at a time at 100 ms pays a round
// trip per user, so it runs on 200 users; its time per user scales to 2,000.
#include "GuiBenchMain.h"

#include "store/AppSettings.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "toolkit/CommandProgress.h"
#include "ui/ConnectionManager.h"
#include "ui/MainWindow.h"
#include "ui/glftpd/GLExtUserListDialog.h"
#include "ui/glftpd/GLPages.h"

#include <QPushButton>
#include <QTreeView>
#include <chrono>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace sitekeep::test;

// One simulator per round trip and size, started once for every benchmark that uses it.
SimulatorProcess& Simulator(int rtt, int users)
{
    static std::map<std::pair<int, int>, std::unique_ptr<SimulatorProcess>> simulators;
    auto& simulator = simulators[{rtt, users}];
    if (!simulator)
        simulator = std::make_unique<SimulatorProcess>(
            std::vector<std::string>{"--users", std::to_string(users), "--rtt", std::to_string(rtt)});
    return *simulator;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_GetAllInfoWire(benchmark::State& state)
{
    const int rtt = static_cast<int>(state.range(0));
    const int window = static_cast<int>(state.range(1));
    SimulatorProcess& simulator = Simulator(rtt, static_cast<int>(state.range(2)));
    if (simulator.Port() == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    TempDir config;
    AppSettings settings;
    settings.programDirectory = config.Path();
    settings.startwithsm = 0;
    settings.SaveSettings();
    MainWindow mainWindow(settings.programDirectory, settings.programDirectory);
    mainWindow.Initialise();
    mainWindow.show();
    GLExtUserListDialog* page = mainWindow.Glftpd()->ExtUserList();
    auto* list = page->findChild<QTreeView*>(QStringLiteral("extUserList"));
    auto* progress = page->findChild<CommandProgress*>(QStringLiteral("commandProgress"));
    SiteEntry site = DemoSite("wire", simulator.Port());
    site.pipelined = window > 1 ? 1 : 0;
    site.pipelineWindow = window;
    int users = 0;
    double cpu = 0;
    double simulatorCpu = 0;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!mainWindow.Connections()->ConnectTo(site, false)) {
            state.SkipWithError("no connection");
            return;
        }
        page->show();
        users = list->model()->rowCount();
        const double cpuBefore = ProcessCpuSeconds();
        const double simulatorBefore = simulator.CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        page->findChild<QPushButton*>(QStringLiteral("getAllInfoButton"))->click();
        state.PauseTiming();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessCpuSeconds() - cpuBefore;
        simulatorCpu += simulator.CpuSeconds() - simulatorBefore;
        // Every user's record read, or the figures mean nothing.
        if (progress->Text() != QStringLiteral("Details of %1 of %1 users read.").arg(users))
            state.SkipWithError(progress->Text().toStdString().c_str());
        mainWindow.Connections()->Disconnect();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    const double queries = static_cast<double>(users) * runs;
    state.counters["users"] = users;
    state.counters["ms_per_2000_users"] = wall / queries * 2000 * 1e3;
    state.counters["cpu_us_per_user"] = cpu / queries * 1e6;
    state.counters["sim_cpu_us_per_query"] = simulatorCpu / queries * 1e6;
    // The floor at 2,000 users: the simulator's own time for every query, and one round trip.
    state.counters["floor_ms_2000"] = simulatorCpu / queries * 2000 * 1e3 + rtt;
}

} // namespace

BENCHMARK(BM_GetAllInfoWire)
    ->ArgNames({"rtt", "window", "users"})
    ->Args({0, 1, 2000})
    ->Args({0, 8, 2000})
    ->Args({0, 32, 2000})
    ->Args({100, 1, 200})
    ->Args({100, 8, 2000})
    ->Args({100, 32, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
