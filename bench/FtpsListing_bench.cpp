// A listing of a 100,000-entry directory over explicit TLS (protected data connection resuming the
// control session) beside the same listing in plain text, in the same run, against the simulator.
// The goal is within 1.5 times.
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "tls/CertificateTrust.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace sitekeep::test;
using namespace std::chrono_literals;

// Times a LIST of a 100,000-entry directory over two long-lived connections, one plain and one
// with explicit TLS, each to its own simulator. Open starts a simulator and logs on, or records
// why it could not; TheSite keeps both sites for the whole run; List repeats the listing on the
// stored connection.
constexpr int kEntries = 100000;

struct Site
{
    std::unique_ptr<SimulatorProcess> simulator;
    std::unique_ptr<TempDir> config;
    std::unique_ptr<sitekeep::tls::CertificateTrust> trust;
    std::unique_ptr<FtpControl> ftp;
    AppSettings settings;
    std::string error;
};

std::unique_ptr<Site> Open(bool tls)
{
    auto site = std::make_unique<Site>();
    std::vector<std::string> arguments = {"--big-dir", std::to_string(kEntries)};
    if (tls)
        arguments.push_back("--tls");
    site->simulator = std::make_unique<SimulatorProcess>(arguments);
    // Port 0 means the simulator did not come up: the site is returned with only error set, ftp
    // stays null, and List skips on the error.
    if (site->simulator->Port() == 0) {
        site->error = "the simulator did not start";
        return site;
    }
    site->config = std::make_unique<TempDir>();
    site->trust = std::make_unique<sitekeep::tls::CertificateTrust>(site->config->Path());
    // Every certificate question is answered Once, so the logon never waits on a prompt.
    site->trust->SetPrompt([](const sitekeep::tls::TrustQuestion&) { return sitekeep::tls::TrustAnswer::Once; });
    site->ftp = std::make_unique<FtpControl>();
    site->ftp->SetOwner(&site->settings);
    site->ftp->SetCertificateTrust(site->trust.get());
    site->ftp->SetTimeouts(30s, 60s);
    SiteEntry entry = DemoSite(tls ? "tls" : "plain", site->simulator->Port());
    entry.passive = 1;
    entry.defPath = "/big";
    entry.security = tls ? sitekeep::Security::ExplicitTls : sitekeep::Security::None;
    if (!site->ftp->Connect(entry))
        site->error = "no logon: " + site->ftp->m_status;
    return site;
}

Site& TheSite(bool tls)
{
    // Both statics are built on the first call, plain first, whichever side asks; each simulator
    // then lives until the program exits.
    static std::unique_ptr<Site> plain = Open(false);
    static std::unique_ptr<Site> secure = Open(true);
    return tls ? *secure : *plain;
}

void List(benchmark::State& state, bool tls)
{
    Site& site = TheSite(tls);
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    for (auto _ : state) {
        // A complete listing counts kEntries + 1, here 100,001; any other count stops the
        // benchmark with the connection's status.
        if (!site.ftp->ListDirectory(false) || site.ftp->m_entryCount != kEntries + 1) {
            state.SkipWithError(("the listing failed: " + site.ftp->m_status).c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(site.ftp->m_listing.size());
    // 1 when the connection reports itself secure, which shows the TLS side was in fact protected.
    state.counters["secure"] = site.ftp->IsSecure() ? 1 : 0;
}

void BM_ListPlain(benchmark::State& state)
{
    List(state, false);
}

void BM_ListTls(benchmark::State& state)
{
    List(state, true);
}

} // namespace

BENCHMARK(BM_ListPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ListTls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// The second pair repeats both after each has run once, so the ratio can be read twice in one run.
BENCHMARK(BM_ListPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Name("BM_ListPlain/again");
BENCHMARK(BM_ListTls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Name("BM_ListTls/again");
