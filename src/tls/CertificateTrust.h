#pragma once

#include "tls/Certificate.h"
#include "tls/TrustStore.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace sitekeep::tls {

enum class TrustAnswer
{
    Always, // kept in trusted-certs
    Once,   // for the rest of this run
    Cancel
};

// What the operator is asked about: a certificate that neither the system's CA store nor an earlier
// decision vouches for.
struct TrustQuestion
{
    std::string endpoint; // "host:port"
    Certificate certificate;
    // The fingerprint of the certificate trusted before for this endpoint; empty when none was.
    std::string previousFingerprint;
};

// The question in words, one item a line: the server, subject, issuer, validity, the SHA-256
// fingerprint and, for a changed certificate, the one trusted before. Each value is made visible as
// one line (VisibleText), so no field can start a line of its own.
std::string DescribeQuestion(const TrustQuestion& question);

using TrustPrompt = std::function<TrustAnswer(const TrustQuestion&)>;

// Trust on first use. A certificate is accepted without a question when it verifies against the
// system's CA store for the host, or is the one kept for its endpoint, or was trusted once in this
// run; any other is put to the prompt, and refused when there is none or it says Cancel. A changed
// certificate is never taken silently: the question then names the fingerprint trusted before, and a
// changed one that the CA store vouches for (a renewal) is taken with a notice, its stale pin dropped.
class CertificateTrust
{
public:
    // configDirectory ends with "/".
    explicit CertificateTrust(std::string configDirectory);

    void SetPrompt(TrustPrompt prompt) { m_prompt = std::move(prompt); }

    // True when a connection to endpoint that presented certificate may go on; refusal then stays
    // empty, else it says why not. notice is a line for the operator about an accepted certificate
    // (one vouched for by the CA store that replaced the one kept), else empty. A question that was
    // refused is kept for LastRefused.
    bool Accept(const std::string& endpoint, const Certificate& certificate, bool verifiedByCa, std::string& refusal,
                std::string& notice);

    const std::optional<TrustQuestion>& LastRefused() const { return m_lastRefused; }
    const TrustStore& Store() const { return m_store; }

private:
    TrustStore m_store;
    TrustPrompt m_prompt;
    std::set<std::string> m_once; // endpoint and fingerprint
    std::optional<TrustQuestion> m_lastRefused;
};

} // namespace sitekeep::tls
