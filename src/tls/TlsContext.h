#pragma once

#include <string>

struct ssl_ctx_st;

namespace sitekeep::tls {

// The OpenSSL client settings of one FTP connection, shared by its control connection and its data
// connections: TLS 1.2 or newer (the system's policy may narrow it, never widen it), nothing
// verified during the handshake (the certificate is judged once it has arrived, see
// CertificateTrust), and every session the server hands out given to the stream it belongs to
// (TlsStream), so that data connections can resume it.
class TlsContext
{
public:
    TlsContext();
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // Null when OpenSSL could not make one; ErrorText then says why.
    ssl_ctx_st* Get() const { return m_ctx; }
    const std::string& ErrorText() const { return m_error; }

private:
    ssl_ctx_st* m_ctx = nullptr;
    std::string m_error;
};

// OpenSSL's oldest queued error in words ("wrong version number"), or fallback when none is queued.
// Empties the queue.
std::string TakeOpenSslError(const std::string& fallback = "unknown TLS error");

} // namespace sitekeep::tls
