// The glFTPD user page's list. Filled from a 50,000-user table while sorted by "Credits" (the goal: under
// 300 ms), sorted by a click on "Credits" once filled, and narrowed by one typed letter; each figure runs
// until the list has painted. Then a main window connecting to the simulator with 50,000 users and 500
// groups until its user list is filled, beside "sitekeep-cli users" of the same site in the same run.
#include "GuiBenchMain.h"
#include "UsersListingSample.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"
#include "store/AppSettings.h"
#include "support/Process.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "ui/ConnectionManager.h"
#include "ui/MainWindow.h"
#include "ui/glftpd/GLPages.h"
#include "ui/glftpd/GLUserPage.h"
#include "ui/glftpd/UserTableModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>
#include <memory>

namespace {

using namespace sitekeep;
using namespace sitekeep::test;

// The users listing for "USERS", an empty listing for "USERS DELETED".
class ListingChannel : public SiteChannel
{
public:
    bool Connected() const override { return true; }
    bool Send(const std::string& command, bool) override
    {
        m_reply = command == "USERS" ? UsersListingSample() : "200- Detailed User Listing...\n200 0 Total members.\n";
        return true;
    }
    const std::string& Reply() const override { return m_reply; }
    const std::string& Status() const override { return m_status; }

private:
    std::string m_reply;
    std::string m_status = "200 Command Successful.";
};

// The user page over a 50,000-user table, shown at the size it has in the main window.
struct UserPageFixture
{
    UserPageFixture()
    {
        users.LoadUserTables();
        page.resize(1000, 420);
        page.show();
        page.FillPage(true, false);
        list = page.findChild<QTreeView*>(QStringLiteral("userList"));
        QApplication::processEvents();
    }

    void Paint()
    {
        list->viewport()->repaint();
        QApplication::processEvents();
    }

    ListingChannel channel;
    GLUserData users{channel, "USER", "USERS"};
    GLGroupData groups{channel, "GROUPS"};
    GLCommandRunner runner{channel, users, groups};
    UserTableModel model{users};
    AppSettings settings;
    GLUserPage page{GLPageData{channel, users, groups, runner, model, nullptr}, settings};
    QTreeView* list = nullptr;
};

void BM_FillSortedByCredits(benchmark::State& state)
{
    UserPageFixture f;
    f.list->sortByColumn(UserTableModel::Credits, Qt::DescendingOrder);
    for (auto _ : state) {
        f.page.FillPage(true, false);
        f.Paint();
    }
    state.counters["users"] = f.list->model()->rowCount();
}

void BM_SortFilledListByCredits(benchmark::State& state)
{
    UserPageFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.list->sortByColumn(-1, Qt::AscendingOrder);
        f.page.FillPage(true, false);
        f.Paint();
        state.ResumeTiming();
        f.list->sortByColumn(UserTableModel::Credits, Qt::DescendingOrder);
        f.Paint();
    }
}

void BM_FilterOneLetter(benchmark::State& state)
{
    UserPageFixture f;
    auto* filter = f.page.findChild<QLineEdit*>(QStringLiteral("userFilterEdit"));
    int shown = 0;
    for (auto _ : state) {
        filter->setText(QStringLiteral("7"));
        f.Paint();
        shown = f.list->model()->rowCount();
        state.PauseTiming();
        filter->clear();
        f.Paint();
        state.ResumeTiming();
    }
    state.counters["shown"] = shown;
}

// The simulator with 50,000 users and 500 groups, and a stored site for it in a configuration of its own.
struct BigSite
{
    BigSite()
    {
        const std::string port = std::to_string(simulator.Port());
        RunProcess({SITEKEEP_CLI_PATH, "--config-dir", config.Path(), "add-site", "--name", "t", "--host", "127.0.0.1",
                    "--port", port, "--user", "demo", "--daemon", "glFTPD", "--passive"},
                   "demo\n");
    }

    SimulatorProcess simulator{{"--users", "50000", "--groups", "500"}};
    TempDir config;
};

BigSite& Site()
{
    static BigSite site;
    return site;
}

void BM_ConnectUntilUserListFilled(benchmark::State& state)
{
    BigSite& site = Site();
    if (site.simulator.Port() == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    TempDir config;
    AppSettings settings; // no site manager at start
    settings.programDirectory = config.Path();
    settings.startwithsm = 0;
    settings.SaveSettings();
    MainWindow window(settings.programDirectory, settings.programDirectory);
    window.Initialise();
    window.show();
    auto* list = window.Glftpd()->UserPage()->findChild<QTreeView*>(QStringLiteral("userList"));
    int shown = 0;
    for (auto _ : state) {
        if (!window.Connections()->ConnectTo(DemoSite("t", site.simulator.Port()), false)) {
            state.SkipWithError("no connection");
            return;
        }
        list->viewport()->repaint();
        QApplication::processEvents();
        shown = list->model()->rowCount();
        state.PauseTiming();
        window.Connections()->Disconnect();
        state.ResumeTiming();
    }
    state.counters["users"] = shown;
}

void BM_CliUsersOfTheSameSite(benchmark::State& state)
{
    BigSite& site = Site();
    if (site.simulator.Port() == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    for (auto _ : state) {
        const ProcessResult r = RunProcess({SITEKEEP_CLI_PATH, "--config-dir", site.config.Path(), "users", "t"}, {},
                                           std::chrono::seconds(120));
        if (r.exitCode != 0) {
            state.SkipWithError(("sitekeep-cli failed: " + r.err).c_str());
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_FillSortedByCredits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFilledListByCredits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOneLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectUntilUserListFilled)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CliUsersOfTheSameSite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
