#include "tls/TlsContext.h"

#include "tls/TlsStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace sitekeep::tls {

TlsContext::TlsContext()
{
    m_ctx = SSL_CTX_new(TLS_client_method());
    if (!m_ctx) {
        m_error = TakeOpenSslError("no TLS context");
        return;
    }
    // The floor is ours: a system policy that allows older versions does not weaken it.
    if (SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION) != 1) {
        m_error = TakeOpenSslError("TLS 1.2 cannot be set as the oldest version");
        SSL_CTX_free(m_ctx);
        m_ctx = nullptr;
        return;
    }
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_NONE, nullptr);
    // The verdict of the system's CA store is still worked out, for CertificateTrust to read.
    SSL_CTX_set_default_verify_paths(m_ctx);
    // Sessions are kept by the streams, not in a cache of OpenSSL's own.
    SSL_CTX_set_session_cache_mode(m_ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(m_ctx, &TlsStream::KeepSession);
    // Many servers end a data connection without close_notify; the end of the data is confirmed by the
    // transfer's final reply on the protected control connection.
    SSL_CTX_set_options(m_ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
}

TlsContext::~TlsContext()
{
    SSL_CTX_free(m_ctx);
}

std::string TakeOpenSslError(const std::string& fallback)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return fallback;
    if (const char* reason = ERR_reason_error_string(code))
        return reason;
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

} // namespace sitekeep::tls
