#pragma once

#include <optional>
#include <string>

namespace sitekeep::tls {

// The certificates the operator chose to trust always: the file "trusted-certs" in the configuration
// directory, one line per server, "host:port" and the whole certificate (DER, base64). The file is
// read afresh for every look-up, so the desktop program and the CLI see each other's decisions, and
// changed under its lock ("trusted-certs.lock"): re-read, changed and written whole through a temporary
// file with mode 0600, so two processes that trust at once keep both decisions.
class TrustStore
{
public:
    static constexpr const char* kFileName = "trusted-certs";

    // configDirectory ends with "/".
    explicit TrustStore(std::string configDirectory);

    // The trusted certificate of endpoint (DER); nothing when none is kept.
    std::optional<std::string> Find(const std::string& endpoint) const;
    // Keeps der as the one trusted certificate of endpoint. False when the file could not be written.
    bool Store(const std::string& endpoint, const std::string& der) const;
    // Forgets the certificate of endpoint. False when the file could not be written.
    bool Remove(const std::string& endpoint) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// "host:port", with an IPv6 address in brackets: "[::1]:21".
std::string Endpoint(const std::string& host, int port);

std::string EncodeBase64(const std::string& bytes);
// Nothing when text is no base64.
std::optional<std::string> DecodeBase64(const std::string& text);

} // namespace sitekeep::tls
