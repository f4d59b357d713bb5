// Explicit FTP over TLS against the simulator serving TLS only: logon, SITE commands, protected
// listings and downloads in both data modes (the simulator refuses a data connection that does not
// resume the control session), and the trust decisions.
#include "net/FtpBatchControl.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "tls/CertificateTrust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::SimulatorProcess;
using sitekeep::test::TempDir;
using sitekeep::tls::CertificateTrust;
using sitekeep::tls::TrustAnswer;
using sitekeep::tls::TrustQuestion;

namespace {

// One TLS simulator is shared by the whole suite. Each test gets a new config directory, trust
// store and FtpControl, with a prompt that records every question it is asked.
class FtpsTest : public ::testing::Test
{
protected:
    // The simulator is created once with new and freed in TearDownTestSuite, which resets the
    // pointer to null.
    static void SetUpTestSuite() { s_sim = new SimulatorProcess({"--tls"}); }
    static void TearDownTestSuite()
    {
        delete s_sim;
        s_sim = nullptr;
    }

    void SetUp() override
    {
        // The port check is repeated per test because SetUpTestSuite cannot stop a test with
        // ASSERT.
        ASSERT_GT(s_sim->Port(), 0) << "the TLS simulator did not start";
        // The prompt reads m_answer at the moment it is called, so a test can change the answer
        // between connects.
        m_trust.SetPrompt([this](const TrustQuestion& question) {
            m_questions.push_back(question);
            return m_answer;
        });
        m_ftp.SetOwner(&m_settings);
        m_ftp.SetConsolePane(&m_console);
        m_ftp.SetCertificateTrust(&m_trust);
        m_ftp.SetTimeouts(5s, 5s);
    }

    static SiteEntry TlsSite(int port, bool passive = true)
    {
        SiteEntry site = sitekeep::test::DemoSite("secure", port);
        site.security = sitekeep::Security::ExplicitTls;
        site.passive = passive ? 1 : 0;
        return site;
    }

    static SimulatorProcess* s_sim;
    TempDir m_config;
    TempDir m_download;
    // m_config is declared before m_trust, so the directory exists before the trust store is built
    // over it.
    CertificateTrust m_trust{m_config.Path()};
    TrustAnswer m_answer = TrustAnswer::Always;
    std::vector<TrustQuestion> m_questions;
    AppSettings m_settings;
    CapturePane m_console;
    FtpControl m_ftp;
};

SimulatorProcess* FtpsTest::s_sim = nullptr;

TEST_F(FtpsTest, LogsOnProtectedAndTransfersInBothModes)
{
    ASSERT_TRUE(m_ftp.Connect(TlsSite(s_sim->Port()))) << m_console.Text();
    EXPECT_TRUE(m_ftp.IsSecure());
    EXPECT_TRUE(m_ftp.SendSiteCommand("WHO", true, false)) << m_ftp.m_status;
    EXPECT_NE(m_ftp.m_reply.find("demo"), std::string::npos);

    // The mode changes through m_passive on the live connection, with no reconnect between the two
    // passes.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "PASV" : "PORT");
        m_ftp.m_passive = passive;
        ASSERT_TRUE(m_ftp.ListDirectory(true)) << m_ftp.m_status << "\n" << m_console.Text();
        EXPECT_GT(m_ftp.m_entryCount, 1);
        ASSERT_TRUE(m_ftp.RetrieveFile("/welcome.msg", true, m_download.Path())) << m_ftp.m_status;
        EXPECT_GT(std::filesystem::file_size(m_download.File("welcome.msg")), 0u);
        // Removing the download makes the next pass's size check refer to a new copy.
        std::filesystem::remove(m_download.File("welcome.msg"));
    }
    m_ftp.Disconnect();

    const std::vector<std::string> record = s_sim->Recorded();
    // Gives the position of a command, or record.size() if it is absent. That is why the check on
    // PROT P below proves it was sent at all.
    auto at = [&](const std::string& command) {
        return std::find(record.begin(), record.end(), command) - record.begin();
    };
    // AUTH before the logon, the data protection right after it.
    EXPECT_LT(at("AUTH TLS"), at("USER demo"));
    // The simulator records the password masked as ********, and PBSZ 0 and PROT P follow it in
    // that order.
    EXPECT_LT(at("PASS ********"), at("PBSZ 0"));
    EXPECT_LT(at("PBSZ 0"), at("PROT P"));
    EXPECT_LT(at("PROT P"), static_cast<long>(record.size()));
    EXPECT_EQ(m_console.Text(PaneRole::Failure), "");
}

TEST_F(FtpsTest, TrustAlwaysIsKeptAndTrustOnceLastsTheRun)
{
    ASSERT_TRUE(m_ftp.Connect(TlsSite(s_sim->Port()))) << m_console.Text();
    ASSERT_EQ(m_questions.size(), 1u);
    const TrustQuestion& question = m_questions[0];
    EXPECT_EQ(question.endpoint, "127.0.0.1:" + std::to_string(s_sim->Port()));
    EXPECT_NE(question.certificate.subject.find("127.0.0.1"), std::string::npos);
    // 32 * 3 - 1 = 95 characters, matching 32 bytes written as two characters each with 31
    // separators between them.
    EXPECT_EQ(question.certificate.fingerprint.size(), 32u * 3 - 1);
    EXPECT_TRUE(question.previousFingerprint.empty());
    m_ftp.Disconnect();

    struct stat st
    {
    };
    // The Always answer creates a trusted-certs file in the config directory with mode 0600.
    ASSERT_EQ(::stat(m_config.File("trusted-certs").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A later run (a trust of its own over the same directory) asks nothing.
    CertificateTrust later(m_config.Path());
    FtpControl second;
    second.SetCertificateTrust(&later);
    second.SetTimeouts(5s, 5s);
    EXPECT_TRUE(second.Connect(TlsSite(s_sim->Port()))) << second.m_status;
    second.Disconnect();

    TempDir other;
    // Once is kept inside the one trust object. Two connects through it ask a single time and
    // write no trusted-certs file.
    CertificateTrust once(other.Path());
    int asked = 0;
    once.SetPrompt([&](const TrustQuestion&) {
        ++asked;
        return TrustAnswer::Once;
    });
    FtpControl third;
    third.SetCertificateTrust(&once);
    third.SetTimeouts(5s, 5s);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(third.Connect(TlsSite(s_sim->Port()))) << third.m_status;
        third.Disconnect();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(other.File("trusted-certs")));
}

TEST_F(FtpsTest, ChangedCertificateIsRefusedNamingBothFingerprints)
{
    // A second TLS site makes a certificate of its own; its endpoint is recorded with the first one's.
    SimulatorProcess changed({"--tls"});
    ASSERT_GT(changed.Port(), 0);
    ASSERT_TRUE(m_ftp.Connect(TlsSite(s_sim->Port())));
    m_ftp.Disconnect();
    const std::string firstFingerprint = m_questions.at(0).certificate.fingerprint;
    const std::string endpoint = "127.0.0.1:" + std::to_string(changed.Port());
    // Recording the first simulator's certificate under the second simulator's endpoint makes the
    // second one's own certificate look like a change.
    ASSERT_TRUE(m_trust.Store().Store(endpoint, m_questions.at(0).certificate.der));

    // Cancel refuses the changed certificate. The question carries the stored fingerprint as
    // previousFingerprint, and the failure text names both.
    m_answer = TrustAnswer::Cancel;
    EXPECT_FALSE(m_ftp.Connect(TlsSite(changed.Port())));
    EXPECT_FALSE(m_ftp.m_connected);
    ASSERT_EQ(m_questions.size(), 2u);
    const std::string secondFingerprint = m_questions[1].certificate.fingerprint;
    EXPECT_EQ(m_questions[1].previousFingerprint, firstFingerprint);
    const std::string failures = m_console.Text(PaneRole::Failure);
    EXPECT_NE(failures.find("has changed"), std::string::npos) << failures;
    EXPECT_NE(failures.find(firstFingerprint), std::string::npos) << failures;
    EXPECT_NE(failures.find(secondFingerprint), std::string::npos) << failures;
    // Nothing was sent after the handshake: no password went to an unknown server.
    const auto record = changed.Recorded();
    EXPECT_EQ(std::count(record.begin(), record.end(), "USER demo"), 0);

    // Only an explicit choice takes the new certificate.
    m_answer = TrustAnswer::Always;
    // Always takes the new certificate and replaces the stored one, as the fingerprint check below
    // shows.
    EXPECT_TRUE(m_ftp.Connect(TlsSite(changed.Port()))) << m_console.Text();
    EXPECT_EQ(sitekeep::tls::Sha256Fingerprint(*m_trust.Store().Find(endpoint)), secondFingerprint);
}

TEST_F(FtpsTest, BatchConnectionLogsOnProtected)
{
    FtpBatchControl batch;
    CapturePane pane;
    batch.SetOwner(&m_settings);
    batch.SetPane(&pane);
    batch.SetCertificateTrust(&m_trust);
    batch.SetTimeouts(5s, 5s);
    ASSERT_TRUE(batch.Connect(TlsSite(s_sim->Port()))) << batch.m_status;
    EXPECT_TRUE(batch.IsSecure());
    EXPECT_TRUE(batch.SendSiteCommand("WHO", true, false)) << batch.m_status;
    batch.Disconnect();
    // The batch connection shares m_trust, which is new for this test, so it was asked exactly
    // once.
    EXPECT_EQ(m_questions.size(), 1u);
}

TEST(FtpsRefusalTest, AuthRefusedAndPlainLogonToTlsOnlySite)
{
    AppSettings settings;
    struct Case
    {
        std::vector<std::string> simulatorArguments;
        sitekeep::Security security;
        std::string expectedInConsole;
        bool userSent;
    };
    // One case refuses TLS on a plain server before any USER is sent. The other refuses a plain
    // logon on a TLS-only server after USER.
    const Case cases[] = {
        // A plain server answers AUTH with an error: the logon ends there, never in plain text.
        {{}, sitekeep::Security::ExplicitTls, FtpConnection::kAuthRefused, false},
        // A TLS-only server says why it refuses a plain logon.
        {{"--tls"}, sitekeep::Security::None, "530 Plain text logons are refused here", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedInConsole);
        SimulatorProcess sim(c.simulatorArguments);
        ASSERT_GT(sim.Port(), 0);
        CapturePane console;
        FtpControl ftp;
        ftp.SetOwner(&settings);
        ftp.SetConsolePane(&console);
        ftp.SetTimeouts(5s, 5s);
        SiteEntry site = sitekeep::test::DemoSite("site", sim.Port());
        site.security = c.security;
        EXPECT_FALSE(ftp.Connect(site));
        EXPECT_FALSE(ftp.m_connected);
        EXPECT_EQ(ftp.m_siteName, FtpControl::kNoSiteName);
        EXPECT_NE(console.Text().find(c.expectedInConsole), std::string::npos) << console.Text();
        const auto record = sim.Recorded();
        // USER demo was recorded exactly once only where the case expects a plain logon attempt.
        EXPECT_EQ(std::count(record.begin(), record.end(), "USER demo") == 1, c.userSent);
    }
}

} // namespace
