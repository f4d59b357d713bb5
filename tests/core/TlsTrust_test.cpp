// What decides whether a TLS server is trusted, with certificates made when the test runs: the host
// name check of the CA path, "Trust once" per certificate, a CA-vouched renewal of a pinned
// certificate, and the oldest protocol version.
#include "net/FtpChannel.h"
#include "net/FtpControl.h"
#include "store/AtomicFile.h"
#include "support/CapturePane.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"
#include "support/TestCa.h"
#include "tls/CertificateTrust.h"
#include "tls/TlsContext.h"
#include "tls/TlsStream.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <cstdlib>

using namespace std::chrono_literals;
using sitekeep::test::CapturePane;
using sitekeep::test::ScriptedFtpServer;
using sitekeep::test::TempDir;
using sitekeep::test::TestCa;
using sitekeep::tls::Certificate;
using sitekeep::tls::CertificateTrust;
using sitekeep::tls::TrustAnswer;
using sitekeep::tls::TrustQuestion;

namespace {

// The test's CA stands in for the system's CA store while a test runs.
class TlsTrustTest : public ::testing::Test
{
protected:
    // Writes the test CA as an owner-only PEM file and points OpenSSL's default verify locations
    // at it through SSL_CERT_FILE and SSL_CERT_DIR. Certificates issued by m_ca then verify
    // through the CA path.
    void SetUp() override
    {
        ASSERT_TRUE(sitekeep::WriteFileAtomically(m_dir.File("ca.pem"), m_ca.CaPem(), 0600));
        ::setenv("SSL_CERT_FILE", m_dir.File("ca.pem").c_str(), 1);
        ::setenv("SSL_CERT_DIR", m_dir.Path().c_str(), 1);
    }
    // Removes both variables so that later tests see the defaults again.
    void TearDown() override
    {
        ::unsetenv("SSL_CERT_FILE");
        ::unsetenv("SSL_CERT_DIR");
    }

    TempDir m_dir;
    // gtest builds a new fixture for each test, so each test gets its own CA and directory.
    TestCa m_ca;
};

TEST_F(TlsTrustTest, TheCaPathChecksTheNameGivenApartFromTheAddress)
{
    const sitekeep::test::TlsIdentity identity = m_ca.Issue("a.sitekeep.test");
    for (const char* name : {"a.sitekeep.test", "b.sitekeep.test"}) {
        SCOPED_TRACE(name);
        ScriptedFtpServer server;
        server.StartTls(identity).Silence();
        server.Start();
        sitekeep::WaitPolicy wait;
        wait.inactivityTimeout = 5s;
        FtpChannel channel(wait);
        ASSERT_EQ(channel.Open("127.0.0.1", server.Port()), FtpChannel::OpenResult::Connected);
        sitekeep::tls::TlsContext context;
        ASSERT_EQ(channel.StartTls(context, name), FtpChannel::Status::Ok) << channel.ErrorText();
        EXPECT_EQ(channel.Tls()->PeerCertificate().der, identity.der);
        EXPECT_EQ(channel.Tls()->VerifiedByCa(), std::string(name) == "a.sitekeep.test");
    }
}

TEST_F(TlsTrustTest, TrustOnceCoversOneCertificateOnly)
{
    CertificateTrust trust(m_dir.Path());
    std::vector<std::string> asked;
    trust.SetPrompt([&](const TrustQuestion& question) {
        asked.push_back(question.certificate.fingerprint);
        return TrustAnswer::Once;
    });
    // Two self-signed certificates generated separately for the same address have different
    // fingerprints.
    const Certificate a = Certificate::FromDer(TestCa::SelfSigned("127.0.0.1").der);
    const Certificate b = Certificate::FromDer(TestCa::SelfSigned("127.0.0.1").der);
    std::string refusal;
    std::string notice;
    // a is shown three times and b once. The prompt is expected only on the first showing of each,
    // so a Once answer is remembered per fingerprint within this CertificateTrust.
    for (const Certificate* shown : {&a, &a, &b, &a}) {
        EXPECT_TRUE(trust.Accept("127.0.0.1:2121", *shown, false, refusal, notice));
        EXPECT_EQ(notice, "");
    }
    EXPECT_EQ(asked, (std::vector<std::string>{a.fingerprint, b.fingerprint}));
}

TEST_F(TlsTrustTest, ARenewalVouchedForByTheCaIsTakenWithANoticeAndThePinDropped)
{
    ScriptedFtpServer server;
    server.SecureLogon(m_ca.Issue("127.0.0.1"), "demo", "demo").Silence();
    server.Start();
    const std::string endpoint = "127.0.0.1:" + std::to_string(server.Port());
    CertificateTrust trust(m_dir.Path());
    int asked = 0;
    // A Cancel answer would refuse the certificate, so a count of zero shows the renewal was taken
    // without asking.
    trust.SetPrompt([&](const TrustQuestion&) {
        ++asked;
        return TrustAnswer::Cancel;
    });
    // Pins a different self-signed certificate for the server's endpoint, and an unrelated value
    // for another endpoint, to show that only the changed pin is dropped.
    ASSERT_TRUE(trust.Store().Store(endpoint, TestCa::SelfSigned("127.0.0.1").der));
    ASSERT_TRUE(trust.Store().Store("127.0.0.1:1", "other"));

    CapturePane console;
    FtpControl ftp;
    ftp.SetConsolePane(&console);
    ftp.SetCertificateTrust(&trust);
    ftp.SetTimeouts(5s, 5s);
    SiteEntry site = sitekeep::test::DemoSite("renewed", server.Port());
    site.security = sitekeep::Security::ExplicitTls;
    ASSERT_TRUE(ftp.Connect(site)) << console.Text();
    EXPECT_EQ(asked, 0);
    EXPECT_NE(
        console.Text(PaneRole::Reply)
            .find("The certificate of " + endpoint + " changed; the new one is vouched for by the system's CA store\n"),
        std::string::npos)
        << console.Text();
    // After the CA-vouched renewal the endpoint's pin is gone, while the other entry keeps its
    // value.
    EXPECT_FALSE(trust.Store().Find(endpoint));
    EXPECT_EQ(trust.Store().Find("127.0.0.1:1"), std::optional<std::string>("other"));
}

TEST(TlsPolicy, TheOldestVersionIsTls12WhateverTheSystemAllows)
{
    sitekeep::tls::TlsContext context;
    ASSERT_NE(context.Get(), nullptr);
    // The context's lowest protocol version is TLS 1.2, whatever the environment allows.
    EXPECT_EQ(SSL_CTX_get_min_proto_version(context.Get()), TLS1_2_VERSION);
}

} // namespace
