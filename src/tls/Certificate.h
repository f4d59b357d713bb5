#pragma once

#include <string>

struct x509_st;

namespace sitekeep::tls {

// A server's certificate as the program shows and keeps it: the whole certificate (DER bytes) and
// the texts a person judges it by.
struct Certificate
{
    std::string der;
    std::string subject; // "CN=127.0.0.1, O=Sitekeep simulator"
    std::string issuer;
    std::string notBefore; // "2026-12-13 04:20:00 UTC"
    std::string notAfter;
    std::string fingerprint; // SHA-256 of der, "AB:CD:..."

    bool Empty() const { return der.empty(); }

    // Nothing (Empty) when cert is null.
    static Certificate FromX509(const x509_st* cert);
    // Nothing (Empty) when der is no certificate.
    static Certificate FromDer(const std::string& der);
};

// The SHA-256 fingerprint of bytes as pairs of upper-case hex digits joined by ":".
std::string Sha256Fingerprint(const std::string& bytes);

} // namespace sitekeep::tls
