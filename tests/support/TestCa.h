#pragma once

#include <string>

namespace sitekeep::test {

// A certificate with its private key, both PEM, and the certificate's DER bytes.
struct TlsIdentity
{
    std::string certificatePem;
    std::string keyPem;
    std::string der;
};

// A certificate authority made when the test runs (a fresh P-256 key; nothing is kept on disk but
// what the test writes), for the paths that need a CA: the system's CA store is replaced by a file
// holding CaPem() through SSL_CERT_FILE.
class TestCa
{
public:
    TestCa();

    const std::string& CaPem() const { return m_ca.certificatePem; }
    // A server certificate signed by the CA for name: a DNS name, or an IP address.
    TlsIdentity Issue(const std::string& name) const;
    // A certificate for name that signs itself, vouched for by no one.
    static TlsIdentity SelfSigned(const std::string& name);

private:
    TlsIdentity m_ca;
};

} // namespace sitekeep::test
