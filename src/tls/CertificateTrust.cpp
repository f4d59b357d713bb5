#include "tls/CertificateTrust.h"

#include "net/VisibleText.h"

namespace sitekeep::tls {

std::string DescribeQuestion(const TrustQuestion& question)
{
    // Each field is one line whatever it holds: a subject with a line separator in it must not show
    // a "SHA-256:" line of its own above the real one.
    const auto line = [](const char* label, const std::string& value) {
        return std::string(label) + VisibleText(value, LineFeeds::Escape) + "\n";
    };
    const Certificate& c = question.certificate;
    std::string text = line("Server: ", question.endpoint);
    text += line("Subject: ", c.subject);
    text += line("Issuer: ", c.issuer);
    text += line("Valid from: ", c.notBefore);
    text += line("Valid until: ", c.notAfter);
    text += line("SHA-256: ", c.fingerprint);
    if (!question.previousFingerprint.empty())
        text += line("Trusted before: SHA-256 ", question.previousFingerprint);
    return text;
}

CertificateTrust::CertificateTrust(std::string configDirectory) : m_store(std::move(configDirectory)) {}

bool CertificateTrust::Accept(const std::string& endpoint, const Certificate& certificate, bool verifiedByCa,
                              std::string& refusal, std::string& notice)
{
    refusal.clear();
    notice.clear();
    m_lastRefused.reset();
    if (certificate.Empty()) {
        refusal = "Not connected: the server sent no certificate";
        return false;
    }
    const std::optional<std::string> kept = m_store.Find(endpoint);
    if (kept && *kept == certificate.der)
        return true;
    if (verifiedByCa) {
        // Renewals are common and the CA vouches for this one, but the pin it replaces is said and
        // dropped, so a later certificate that no CA vouches for is asked about as a new one.
        if (kept) {
            notice = "The certificate of " + endpoint + " changed; the new one is vouched for by the system's CA store";
            m_store.Remove(endpoint);
        }
        return true;
    }
    TrustQuestion question{endpoint, certificate, {}};
    if (kept)
        question.previousFingerprint = Sha256Fingerprint(*kept);
    const std::string onceKey = endpoint + " " + certificate.fingerprint;
    if (m_once.count(onceKey))
        return true;
    const TrustAnswer answer = m_prompt ? m_prompt(question) : TrustAnswer::Cancel;
    switch (answer) {
    case TrustAnswer::Always:
        if (!m_store.Store(endpoint, certificate.der))
            m_once.insert(onceKey); // trusted all the same; only the keeping failed
        return true;
    case TrustAnswer::Once:
        m_once.insert(onceKey);
        return true;
    case TrustAnswer::Cancel:
        break;
    }
    if (question.previousFingerprint.empty())
        refusal = "Not connected: the server's certificate is not trusted (SHA-256 " + certificate.fingerprint + ")";
    else
        refusal = "Not connected: the server's certificate has changed (trusted SHA-256 " +
                  question.previousFingerprint + ", offered SHA-256 " + certificate.fingerprint + ")";
    m_lastRefused = std::move(question);
    return false;
}

} // namespace sitekeep::tls
