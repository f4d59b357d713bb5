// TLS handshakes that go wrong end the logon with a failure line and Not connected, within the
// timeouts; replies and TLS records that arrive in small pieces are read whole.
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/Process.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "support/SimulatorProcess.h"
#include "support/SplittingRelay.h"
#include "support/TempDir.h"
#include "tls/CertificateTrust.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::ScriptedFtpServer;

namespace {

// Takes the demo site and switches it to explicit TLS, so Connect sends AUTH TLS before any logon.
SiteEntry SecureSite(int port)
{
    SiteEntry site = sitekeep::test::DemoSite("secure", port);
    site.security = sitekeep::Security::ExplicitTls;
    return site;
}

TEST(FtpsFaults, BrokenHandshakesEndTheLogon)
{
    // Each case names a way the server breaks off after agreeing to TLS, and gives the text its
    // failure line must contain.
    struct Case
    {
        const char* name;
        std::function<void(ScriptedFtpServer&)> afterAuth;
        const char* failure;
    };
    const Case cases[] = {
        {"close", [](ScriptedFtpServer& s) { s.CloseConnection(); }, "closed the connection during the handshake"},
        {"reset", [](ScriptedFtpServer& s) { s.ResetConnection(); }, "Connection failed (TLS: "},
        // Sent once the hello has gone out (bytes before it are a protocol error of their own).
        {"not TLS", [](ScriptedFtpServer& s) { s.Pause(700ms).Send("220 this is no TLS record at all\r\n").Silence(); },
         "Connection failed (TLS: "},
        {"silence", [](ScriptedFtpServer& s) { s.Silence(); }, "did not answer the handshake"},
    };
    // Every case builds a new server, settings, pane and FtpControl, so no state from an earlier
    // failure carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        // Every script starts the same way, with a greeting, AUTH TLS and a 234 go-ahead. Only
        // what follows differs.
        server.Reply("220 ready").Expect("AUTH TLS").Reply("234 go ahead");
        c.afterAuth(server);
        server.Start();
        AppSettings settings;
        CapturePane console;
        FtpControl ftp;
        ftp.SetOwner(&settings);
        ftp.SetConsolePane(&console);
        ftp.SetTimeouts(2s, 2s);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(ftp.Connect(SecureSite(server.Port())));
        // With 2 s timeouts, even the silent server must be given up on well inside 5 s rather
        // than hanging.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        EXPECT_FALSE(ftp.m_connected);
        // A failed handshake leaves no site name behind.
        EXPECT_EQ(ftp.m_siteName, FtpControl::kNoSiteName);
        EXPECT_NE(console.Text(PaneRole::Failure).find(c.failure), std::string::npos)
            << console.Text(PaneRole::Failure);
        // No logon went out after the failed handshake, in clear or otherwise.
        for (const std::string& command : server.Commands())
            EXPECT_EQ(command.find("USER"), std::string::npos) << command;
    }
}

// A man in the middle appends a forged logon to the server's go-ahead: read after the handshake, it
// would pass for protected replies. The logon ends before anything more is sent, the CLI with 2.
TEST(FtpsFaults, BytesAfterTheGoAheadEndTheLogon)
{
    // The go-ahead and three forged replies arrive in one send, before any TLS handshake could
    // start.
    const std::string injected = "234 go ahead\r\n230 ok\r\n200-forged line\r\n200 forged end\r\n";
    // The expected failure line wraps kPlainBeforeTls in "Connection failed (...)".
    const std::string failure = std::string("Connection failed (") + FtpChannel::kPlainBeforeTls + ")";
    {
        ScriptedFtpServer server;
        server.Reply("220 ready").Expect("AUTH TLS").Send(injected).Silence();
        server.Start();
        CapturePane console;
        FtpControl ftp;
        ftp.SetConsolePane(&console);
        ftp.SetTimeouts(2s, 2s);
        EXPECT_FALSE(ftp.Connect(SecureSite(server.Port())));
        EXPECT_FALSE(ftp.m_connected);
        // The failure pane holds exactly this one line and nothing else.
        EXPECT_EQ(console.Text(PaneRole::Failure), failure + "\n");
        EXPECT_EQ(console.Text().find("forged"), std::string::npos) << console.Text();
        EXPECT_TRUE(server.Finish()) << server.Report();
        // The server received only AUTH TLS, so no USER or PASS followed the injected bytes.
        EXPECT_EQ(server.Commands(), std::vector<std::string>{"AUTH TLS"});
    }
    ScriptedFtpServer server;
    server.Reply("220 ready").Expect("AUTH TLS").Send(injected).Silence();
    server.Start();
    sitekeep::test::TempDir config;
    // Every CLI call is prefixed with the binary and a private config directory, so the run sees
    // only the site added here; the input string is passed to RunProcess as the run's input.
    const auto cli = [&](std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), {SITEKEEP_CLI_PATH, "--config-dir", config.Path()});
        return sitekeep::test::RunProcess(args, input);
    };
    // add-site gets "demo\n" as its input, and must exit with 0 before the run can be tested.
    ASSERT_EQ(cli({"add-site", "--name", "secure", "--host", "127.0.0.1", "--port", std::to_string(server.Port()),
                   "--user", "demo", "--daemon", "glFTPD", "--passive", "--tls"},
                  "demo\n")
                  .exitCode,
              0);
    const sitekeep::test::ProcessResult run = cli({"run", "--timeout", "5", "secure", "WHO"});
    // The CLI reports this logon failure with exit code 2 and the kPlainBeforeTls text on its
    // error stream.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(FtpChannel::kPlainBeforeTls), std::string::npos) << run.err;
    EXPECT_EQ((run.out + run.err).find("forged"), std::string::npos) << run.out << run.err;
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(server.Commands(), std::vector<std::string>{"AUTH TLS"});
}

// A 502 to AUTH TLS ends the logon. The failure line is kAuthRefused followed by the server's
// reply in parentheses, and the server saw a single command, so no plain logon was tried.
TEST(FtpsFaults, AuthRefusalIsNoPlainFallBack)
{
    ScriptedFtpServer server;
    server.Reply("220 ready").Expect("AUTH TLS").Reply("502 AUTH not supported here");
    server.Start();
    CapturePane console;
    FtpControl ftp;
    ftp.SetConsolePane(&console);
    ftp.SetTimeouts(2s, 2s);
    EXPECT_FALSE(ftp.Connect(SecureSite(server.Port())));
    EXPECT_EQ(console.Text(PaneRole::Failure),
              std::string(FtpConnection::kAuthRefused) + " (502 AUTH not supported here)\n");
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(server.Commands().size(), 1u);
}

TEST(FtpsFaults, RecordsSplitInSmallPiecesAreReadWhole)
{
    sitekeep::test::SimulatorProcess sim({"--tls"});
    ASSERT_GT(sim.Port(), 0);
    // The client talks to the relay's port, and the relay forwards to the TLS simulator, so every
    // reply and TLS record crosses the relay.
    sitekeep::test::SplittingRelay relay(sim.Port(), 5);
    ASSERT_GT(relay.Port(), 0);
    sitekeep::test::TempDir config;
    sitekeep::tls::CertificateTrust trust(config.Path());
    // Answering Once accepts the simulator's certificate for this run without a prompt from a
    // person.
    trust.SetPrompt([](const sitekeep::tls::TrustQuestion&) { return sitekeep::tls::TrustAnswer::Once; });
    AppSettings settings;
    CapturePane console;
    FtpControl ftp;
    ftp.SetOwner(&settings);
    ftp.SetConsolePane(&console);
    ftp.SetCertificateTrust(&trust);
    ftp.SetTimeouts(5s, 5s);
    ASSERT_TRUE(ftp.Connect(SecureSite(relay.Port()))) << console.Text();
    ASSERT_TRUE(ftp.SendSiteCommand("USERS", true, false)) << ftp.m_status;
    // More than 5 newlines shows the multi-line USERS reply was put back together across the
    // relay.
    EXPECT_GT(std::count(ftp.m_reply.begin(), ftp.m_reply.end(), '\n'), 5);
    // The data mode is switched on the open connection, so the protected listing also opens its
    // data connection through the relay setup.
    ftp.m_passive = true;
    EXPECT_TRUE(ftp.ListDirectory(true)) << ftp.m_status;
    ftp.Disconnect();
    EXPECT_EQ(console.Text(PaneRole::Failure), "");
}

} // namespace
