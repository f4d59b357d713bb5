// The glFTPD extended user list's Get All Info against the simulator with 2,000 users: the time per user
// queried, beside one "sitekeep-cli user" call of the same site in the same run (a whole process with
// its logon, for one user), and how often a 1 ms timer of the window ran while the users were queried
// (the window keeps painting between two queries).
#include "GuiBenchMain.h"

#include "store/AppSettings.h"
#include "support/Process.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "toolkit/CommandProgress.h"
#include "ui/ConnectionManager.h"
#include "ui/MainWindow.h"
#include "ui/glftpd/GLExtUserListDialog.h"
#include "ui/glftpd/GLPages.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <sys/resource.h>

namespace {

using namespace sitekeep::test;

struct Site
{
    Site()
    {
        RunProcess({SITEKEEP_CLI_PATH, "--config-dir", config.Path(), "add-site", "--name", "t", "--host", "127.0.0.1",
                    "--port", std::to_string(simulator.Port()), "--user", "demo", "--daemon", "glFTPD", "--passive"},
                   "demo\n");
    }

    SimulatorProcess simulator{{"--users", "2000"}};
    TempDir config;
};

Site& TheSite()
{
    static Site site;
    return site;
}

// The program's CPU time so far (user and system), in seconds: the simulator is a process of its own.
double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs one button of the extended list on a fresh connection; counts the timer's ticks while it ran.
void RunButton(benchmark::State& state, const char* button, bool freshConnection)
{
    Site& site = TheSite();
    if (site.simulator.Port() == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    TempDir config;
    AppSettings settings;
    settings.programDirectory = config.Path();
    settings.startwithsm = 0;
    settings.SaveSettings();
    MainWindow window(settings.programDirectory, settings.programDirectory);
    window.Initialise();
    window.show();
    GLExtUserListDialog* page = window.Glftpd()->ExtUserList();
    auto* progress = page->findChild<CommandProgress*>(QStringLiteral("commandProgress"));
    auto* list = page->findChild<QTreeView*>(QStringLiteral("extUserList"));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += progress->IsRunning() ? 1 : 0; });
    int users = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (freshConnection || users == 0) {
            if (!window.Connections()->ConnectTo(DemoSite("t", site.simulator.Port()), false)) {
                state.SkipWithError("no connection");
                return;
            }
            page->show();
            users = list->model()->rowCount();
        }
        timer.start();
        const double cpuBefore = ProcessCpuSeconds();
        state.ResumeTiming();
        page->findChild<QPushButton*>(QLatin1String(button))->click();
        state.PauseTiming();
        cpu += ProcessCpuSeconds() - cpuBefore;
        timer.stop();
        if (freshConnection)
            window.Connections()->Disconnect();
        state.ResumeTiming();
    }
    state.counters["users"] = users;
    state.counters["us_per_user"] =
        benchmark::Counter(static_cast<double>(users) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cpu_us_per_user"] =
        cpu / (static_cast<double>(users) * static_cast<double>(state.iterations())) * 1e6;
    state.counters["timer_ticks"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
}

void BM_GetAllInfo(benchmark::State& state)
{
    RunButton(state, "getAllInfoButton", true);
}

void BM_Refresh(benchmark::State& state)
{
    RunButton(state, "refreshButton", false);
}

void BM_CliUserOfTheSameSite(benchmark::State& state)
{
    Site& site = TheSite();
    if (site.simulator.Port() == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    for (auto _ : state) {
        const ProcessResult r = RunProcess({SITEKEEP_CLI_PATH, "--config-dir", site.config.Path(), "user", "t", "bob"},
                                           {}, std::chrono::seconds(60));
        if (r.exitCode != 0) {
            state.SkipWithError(("sitekeep-cli failed: " + r.err).c_str());
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_GetAllInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CliUserOfTheSameSite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
