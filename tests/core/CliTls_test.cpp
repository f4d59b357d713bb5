// sitekeep-cli with a site that uses TLS: an unknown certificate is refused with exit status 2 and its
// fingerprint, and `trust` stores it after a "yes".
#include "support/Process.h"
#include "support/ScriptedFtpServer.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "support/TestCa.h"
#include "tls/TrustStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

using namespace sitekeep::test;

namespace {

std::string Fingerprint(const std::string& text)
{
    std::smatch match;
    static const std::regex kFingerprint("SHA-256:? ((?:[0-9A-F]{2}:){31}[0-9A-F]{2})");
    return std::regex_search(text, match, kFingerprint) ? match[1].str() : std::string();
}

// The lines a person sees: a terminal or a text view also breaks at CR, VT, FF, NEL and the Unicode
// line and paragraph separators.
std::vector<std::string> ShownLines(const std::string& text)
{
    static const std::regex kBreak("\r\n|[\n\r\v\f]|\xc2\x85|\xe2\x80\xa8|\xe2\x80\xa9");
    std::vector<std::string> lines;
    for (std::sregex_token_iterator it(text.begin(), text.end(), kBreak, -1), end; it != end; ++it)
        lines.push_back(*it);
    return lines;
}

// sitekeep-cli with config's directory.
ProcessResult Cli(const TempDir& config, std::vector<std::string> args, const std::string& input = {})
{
    args.insert(args.begin(), {SITEKEEP_CLI_PATH, "--config-dir", config.Path()});
    return RunProcess(args, input);
}

// Stores the simulator on port as the site "secure", which uses TLS; the exit status.
int AddSecureSite(const TempDir& config, int port)
{
    return Cli(config,
               {"add-site", "--name", "secure", "--host", "127.0.0.1", "--port", std::to_string(port), "--user", "demo",
                "--daemon", "glFTPD", "--passive", "--tls"},
               "demo\n")
        .exitCode;
}

TEST(CliTls, UnknownCertificateIsRefusedUntilTrusted)
{
    SimulatorProcess sim({"--tls"});
    ASSERT_GT(sim.Port(), 0);
    TempDir config;
    const auto cli = [&](std::vector<std::string> args, const std::string& input = {}) {
        return Cli(config, std::move(args), input);
    };
    ASSERT_EQ(AddSecureSite(config, sim.Port()), 0);

    const ProcessResult refused = cli({"ls", "secure"});
    EXPECT_EQ(refused.exitCode, 2);
    const std::string fingerprint = Fingerprint(refused.err);
    ASSERT_FALSE(fingerprint.empty()) << refused.err;
    EXPECT_NE(refused.err.find("sitekeep-cli trust secure"), std::string::npos) << refused.err;

    const ProcessResult declined = cli({"trust", "secure"}, "no\n");
    EXPECT_EQ(declined.exitCode, 2);
    EXPECT_EQ(Fingerprint(declined.out), fingerprint) << declined.out;
    EXPECT_FALSE(std::filesystem::exists(config.File("trusted-certs")));

    const ProcessResult trusted = cli({"trust", "secure"}, "yes\n");
    EXPECT_EQ(trusted.exitCode, 0) << trusted.err;
    EXPECT_NE(trusted.out.find("Subject: "), std::string::npos) << trusted.out;
    EXPECT_NE(trusted.out.find("Trusted."), std::string::npos) << trusted.out;
    EXPECT_EQ(std::filesystem::status(config.File("trusted-certs")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const ProcessResult listed = cli({"ls", "secure"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("welcome.msg"), std::string::npos) << listed.out;
    EXPECT_NE(cli({"trust", "secure"}).out.find("trusted already"), std::string::npos);
}

// The help promises 2 for every failed data connection: one that cannot be protected (the server
// answers in plain text) or that shows another certificate than the control connection counts too.
TEST(CliTls, AFailedProtectedDataConnectionExitsWith2)
{
    const TlsIdentity control = TestCa::SelfSigned("127.0.0.1");
    struct Case
    {
        const char* name;
        std::function<void(ScriptedFtpServer&)> data;
    };
    const Case cases[] = {
        {"plain data", [](ScriptedFtpServer& s) { s.SendData("drwxr-xr-x 1 a b 0 Jan 1 2024 x\r\n"); }},
        {"silent data",
         [](ScriptedFtpServer& s) {
             s.Pause(std::chrono::milliseconds(1500))
                 .SendData("x", 0, std::chrono::milliseconds(0), ScriptedFtpServer::DataEnd::ClientGivesUp);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        server.SecureLogon(control, "demo", "demo").Passive().Expect("LIST -al").Reply("150 Opening");
        c.data(server);
        server.Reply("226 Done").Expect("QUIT").Reply("221 Bye");
        server.Start();
        TempDir config;
        auto cli = [&](std::vector<std::string> args, const std::string& input = {}) {
            args.insert(args.begin(), {SITEKEEP_CLI_PATH, "--config-dir", config.Path()});
            return RunProcess(args, input);
        };
        ASSERT_EQ(cli({"add-site", "--name", "secure", "--host", "127.0.0.1", "--port", std::to_string(server.Port()),
                       "--user", "demo", "--daemon", "glFTPD", "--passive", "--tls"},
                      "demo\n")
                      .exitCode,
                  0);
        ASSERT_TRUE(
            sitekeep::tls::TrustStore(config.Path()).Store("127.0.0.1:" + std::to_string(server.Port()), control.der));
        const ProcessResult listed = cli({"ls", "--timeout", "1", "secure"});
        EXPECT_EQ(listed.exitCode, 2) << listed.err;
        EXPECT_NE(listed.err.find("Data connection failed"), std::string::npos) << listed.err;
        EXPECT_TRUE(server.Finish()) << server.Report();
    }
}

// A subject that holds a line separator and a made-up "SHA-256:" line: `trust` shows it inside the
// Subject line, and the one SHA-256 line that starts a line is the certificate's own.
TEST(CliTls, SubjectCannotShowAFingerprintLineOfItsOwn)
{
    const std::string fake = "SHA-256: 00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:"
                             "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF";
    SimulatorProcess sim({"--tls", "--tls-locality", "x\xe2\x80\xa8" + fake});
    ASSERT_GT(sim.Port(), 0);
    TempDir config;
    const auto cli = [&](std::vector<std::string> args, const std::string& input = {}) {
        return Cli(config, std::move(args), input);
    };
    ASSERT_EQ(AddSecureSite(config, sim.Port()), 0);
    const ProcessResult declined = cli({"trust", "secure"}, "no\n");
    EXPECT_EQ(declined.exitCode, 2);
    std::vector<std::string> fingerprintLines;
    for (const std::string& line : ShownLines(declined.out)) {
        if (line.rfind("SHA-256:", 0) == 0)
            fingerprintLines.push_back(line);
    }
    ASSERT_EQ(fingerprintLines.size(), 1u) << declined.out;
    EXPECT_NE(fingerprintLines[0], fake);
    EXPECT_NE(declined.out.find("x\\u{2028}" + fake), std::string::npos) << declined.out;
}

} // namespace
