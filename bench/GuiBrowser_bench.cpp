// The remote browser with 100,000 entries, offscreen.
// - FillAndSortBySize: a parsed listing taken into the list, sorted by "Size" and painted (goal: under
//   500 ms).
// - SortBySizeClick: a header click on a filled list.
// - OpenDirectoryEndToEnd beside CliLs: a 100,000-entry directory of the daemon simulator opened in the
//   browser (CWD, PWD, LIST, parse, fill, sort, paint), and `sitekeep-cli ls` of the same directory as
//   a process, both against the same simulator.
#include "GuiBenchMain.h"
#include "net/FtpControl.h"
#include "net/ListingParser.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/ListingSample.h"
#include "support/Process.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "ui/browser/BrowserListView.h"
#include "ui/browser/ListingModel.h"
#include "ui/browser/ListingSortProxy.h"
#include "ui/browser/RemoteBrowser.h"
#include "ui/console/ReplyPaneWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Measures the remote browser's list on 100,000 entries: a synthetic listing fed to a model, sort
// proxy and view, then a real directory served by a simulator and opened through RemoteBrowser,
// beside the command-line ls of the same directory. ListUnderTest wires the list as the browser
// does; BigSite writes the tree once and is shared through Site(). Each timed round ends with the
// list painted, and clearing runs with timing paused.
constexpr int kEntries = 100000;

void TakeListing(FtpControl& ftp, const std::string& listing)
{
    // Parsed against the sample's fixed reference time, then handed to the connection object that
    // SetListing reads.
    ftp.TakeListingColumns(sitekeep::ParseListing(listing, sitekeep::test::kSampleListingNow));
}

// A list as the browser has it, shown at the main window's size.
struct ListUnderTest
{
    ListingModel model;
    // proxy is built over model, so model must stay declared first; members are destroyed in
    // reverse, view, then proxy, then model.
    ListingSortProxy proxy{&model};
    BrowserListView view;

    ListUnderTest()
    {
        view.setModel(&proxy);
        view.resize(1000, 400);
        view.show();
        QCoreApplication::processEvents();
    }
};

void FillAndSortBySize(benchmark::State& state)
{
    FtpControl ftp;
    TakeListing(ftp, sitekeep::test::SampleListing(kEntries));
    ListUnderTest list;
    // The sort column is set before filling, so each SetListing is timed as a fill into an already
    // sorted view.
    list.proxy.HeaderClicked(ListingModel::Size);
    for (auto _ : state) {
        list.model.SetListing(ftp);
        list.view.repaint();
        state.PauseTiming();
        // Emptied with timing paused so each round fills from an empty model.
        list.model.Clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(FillAndSortBySize)->Unit(benchmark::kMillisecond);

void SortBySizeClick(benchmark::State& state)
{
    FtpControl ftp;
    TakeListing(ftp, sitekeep::test::SampleListing(kEntries));
    ListUnderTest list;
    // Filled once outside the loop; each round is then only a re-sort of all 100,000 rows and a
    // paint.
    list.model.SetListing(ftp);
    for (auto _ : state) {
        list.proxy.HeaderClicked(ListingModel::Size); // alternates ascending and descending
        list.view.repaint();
    }
}
BENCHMARK(SortBySizeClick)->Unit(benchmark::kMillisecond);

// The simulator with a directory "big" of kEntries entries (every fiftieth a directory), for the
// whole run.
class BigSite
{
public:
    BigSite()
        : m_root(m_dir.path() + QStringLiteral("/site")),
          m_simulator(std::vector<std::string>{"--root", m_root.toStdString()})
    {
        QDir root(m_root);
        // If the simulator has no port or big cannot be made, m_ready stays false and both
        // end-to-end benchmarks skip.
        if (m_simulator.Port() == 0 || !root.mkdir(QStringLiteral("big")))
            return;
        for (int i = 0; i < kEntries; ++i) {
            // Names are zero-padded to six digits, so they sort as numbers do: i = 50 gives the
            // directory big/000050-Some.Release-GRP, i = 51 the empty file big/000051 some
            // file.rar; 2,000 of the entries are directories.
            const QString name = QStringLiteral("big/") + QString::number(i).rightJustified(6, QLatin1Char('0'));
            if (i % 50 == 0)
                root.mkdir(name + QStringLiteral("-Some.Release-GRP"));
            else
                QFile(m_root + QLatin1Char('/') + name + QStringLiteral(" some file.rar")).open(QIODevice::WriteOnly);
        }
        m_ready = true;
    }

    bool Ready() const { return m_ready; }
    int Port() const { return m_simulator.Port(); }

private:
    QTemporaryDir m_dir;
    QString m_root;
    sitekeep::test::SimulatorProcess m_simulator;
    bool m_ready = false;
};

BigSite& Site()
{
    // Built by whichever end-to-end benchmark runs first and kept for the run, so the tree is
    // written once.
    static BigSite site;
    return site;
}

void OpenDirectoryEndToEnd(benchmark::State& state)
{
    if (!Site().Ready()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    AppSettings settings;
    FtpControl ftp;
    ftp.SetOwner(&settings);
    ftp.SetTimeouts(std::chrono::seconds(120), std::chrono::seconds(120));
    SiteEntry site = sitekeep::test::DemoSite("big", Site().Port());
    site.passive = 1;
    if (!ftp.Connect(site)) {
        state.SkipWithError(ftp.m_status.c_str());
        return;
    }
    QWidget window;
    QTabWidget tabs(&window);
    // The list has no parent here; addTab hands it to tabs, which deletes it.
    auto* list = new BrowserListView;
    tabs.addTab(list, QStringLiteral("Browser Responses"));
    QPushButton up(&window);
    QComboBox path(&window);
    ReplyPaneWidget pane(&window);
    ftp.SetBrowserPane(&pane);
    RemoteBrowser browser(ftp, settings, RemoteBrowser::Widgets{&tabs, list, &up, &path, &pane}, &window);
    browser.SetLowerMode(2);
    window.resize(1000, 600);
    tabs.resize(1000, 600);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        browser.ChangeDirectory("/big", true);
        list->repaint();
        state.PauseTiming();
        const int rows = browser.Model().rowCount();
        // A complete listing shows kEntries + 1 rows, here 100,001; any other count marks the
        // benchmark failed.
        if (rows != kEntries + 1)
            state.SkipWithError("the listing is short");
        browser.Clear();
        // The reply pane is emptied too, so each round starts from the same empty widgets instead
        // of a growing pane.
        pane.Clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(OpenDirectoryEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void CliLs(benchmark::State& state)
{
    if (!Site().Ready()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QTemporaryDir config;
    const std::string dir = config.path().toStdString();
    const sitekeep::test::ProcessResult added = sitekeep::test::RunProcess(
        {SITEKEEP_CLI_PATH, "--config-dir", dir, "add-site", "--name", "big", "--host", "127.0.0.1", "--port",
         std::to_string(Site().Port()), "--user", "demo", "--daemon", "glFTPD", "--passive"},
        "demo\n");
    if (added.exitCode != 0) {
        state.SkipWithError("sitekeep-cli add-site failed");
        return;
    }
    for (auto _ : state) {
        const sitekeep::test::ProcessResult listed = sitekeep::test::RunProcess(
            {SITEKEEP_CLI_PATH, "--config-dir", dir, "ls", "--timeout", "120", "big", "/big"}, {},
            std::chrono::seconds(300));
        if (listed.exitCode != 0)
            state.SkipWithError("sitekeep-cli ls failed");
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(CliLs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The QApplication must exist before any benchmark builds a widget.
    return RunGuiBenchmarks(argc, argv);
}
