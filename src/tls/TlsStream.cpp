#include "tls/TlsStream.h"

#include "tls/TlsContext.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

namespace sitekeep::tls {

namespace {

// A socket BIO of our own: OpenSSL's writes with plain send(), and a peer that has gone would then
// raise SIGPIPE in a program (or test) that has not ignored it.
int SocketWrite(BIO* bio, const char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(BIO_get_fd(bio, nullptr), data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int SocketRead(BIO* bio, char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(BIO_get_fd(bio, nullptr), data, static_cast<size_t>(size), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

int SocketPuts(BIO* bio, const char* text)
{
    return SocketWrite(bio, text, static_cast<int>(std::strlen(text)));
}

BIO_METHOD* SocketMethod()
{
    // The fd handling (BIO_C_SET_FD, BIO_C_GET_FD, flush) is the stock socket BIO's.
    static BIO_METHOD* method = [] {
        const BIO_METHOD* stock = BIO_s_socket();
        BIO_METHOD* m =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "sitekeep socket");
        BIO_meth_set_write(m, SocketWrite);
        BIO_meth_set_read(m, SocketRead);
        BIO_meth_set_puts(m, SocketPuts);
        BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(stock));
        BIO_meth_set_create(m, BIO_meth_get_create(stock));
        BIO_meth_set_destroy(m, BIO_meth_get_destroy(stock));
        return m;
    }();
    return method;
}

bool IsIpAddress(const std::string& host)
{
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

} // namespace

TlsStream::TlsStream(TlsContext& context, int fd, const std::string& host, ssl_session_st* resume, bool keepSessions)
    : m_keepSessions(keepSessions)
{
    if (!context.Get()) {
        m_error = context.ErrorText();
        return;
    }
    m_ssl = SSL_new(context.Get());
    BIO* bio = m_ssl ? BIO_new(SocketMethod()) : nullptr;
    if (!bio) {
        m_error = TakeOpenSslError("no TLS connection");
        return;
    }
    BIO_set_fd(bio, fd, BIO_NOCLOSE);
    SSL_set_bio(m_ssl, bio, bio);
    SSL_set_app_data(m_ssl, this);
    SSL_set_mode(m_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // The name the CA path checks; the handshake itself verifies nothing (see TlsContext).
    if (IsIpAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), host.c_str());
    } else {
        SSL_set_tlsext_host_name(m_ssl, host.c_str());
        SSL_set1_host(m_ssl, host.c_str());
    }
    if (resume) {
        // A copy: OpenSSL marks a session unusable when a stream that used it ends without a proper
        // shutdown (a server that drops a data connection), and the control connection's session
        // must stay good for the next data connection.
        if (SSL_SESSION* copy = SSL_SESSION_dup(resume)) {
            SSL_set_session(m_ssl, copy);
            SSL_SESSION_free(copy);
        }
    }
}

TlsStream::~TlsStream()
{
    SSL_free(m_ssl);
    if (m_session)
        SSL_SESSION_free(m_session);
}

int TlsStream::KeepSession(ssl_st* ssl, ssl_session_st* session)
{
    auto* stream = static_cast<TlsStream*>(SSL_get_app_data(ssl));
    if (!stream || !stream->m_keepSessions)
        return 0; // OpenSSL frees it
    // The newest wins: a TLS 1.3 server hands out several tickets, and some take only the latest.
    if (stream->m_session)
        SSL_SESSION_free(stream->m_session);
    stream->m_session = session;
    return 1; // the reference is ours now
}

TlsIo TlsStream::Result(int ret)
{
    switch (SSL_get_error(m_ssl, ret)) {
    case SSL_ERROR_WANT_READ:
        return TlsIo::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return TlsIo::WantWrite;
    case SSL_ERROR_ZERO_RETURN:
        ERR_clear_error();
        return TlsIo::Closed;
    case SSL_ERROR_SYSCALL:
        if (ERR_peek_error() == 0) {
            // The peer closed (no errno) or reset the connection below TLS.
            if (errno == 0)
                return TlsIo::Closed;
            m_error = std::strerror(errno);
            return TlsIo::Failed;
        }
        break;
    default:
        break;
    }
    m_error = TakeOpenSslError();
    return TlsIo::Failed;
}

TlsIo TlsStream::Handshake()
{
    if (!m_ssl)
        return TlsIo::Failed;
    errno = 0;
    const int ret = SSL_connect(m_ssl);
    if (ret == 1)
        return TlsIo::Done;
    TlsIo io = Result(ret);
    if (io == TlsIo::Closed) {
        // An end during the handshake is a failure, never an empty stream.
        m_error = "the server closed the connection during the handshake";
        return TlsIo::Failed;
    }
    return io;
}

TlsIo TlsStream::Read(char* buffer, size_t size, size_t& got)
{
    got = 0;
    errno = 0;
    const int ret = SSL_read_ex(m_ssl, buffer, size, &got);
    return ret == 1 ? TlsIo::Done : Result(ret);
}

TlsIo TlsStream::Write(const char* bytes, size_t size, size_t& put)
{
    put = 0;
    errno = 0;
    const int ret = SSL_write_ex(m_ssl, bytes, size, &put);
    return ret == 1 ? TlsIo::Done : Result(ret);
}

void TlsStream::Shutdown()
{
    if (m_ssl && SSL_is_init_finished(m_ssl))
        SSL_shutdown(m_ssl);
    ERR_clear_error();
}

bool TlsStream::HasPending() const
{
    return m_ssl && SSL_pending(m_ssl) > 0;
}

bool TlsStream::HasInputAfterPoll()
{
    char byte = 0;
    size_t got = 0;
    errno = 0;
    const int ret = SSL_peek_ex(m_ssl, &byte, 1, &got);
    if (ret == 1)
        return true;
    const bool onlyProtocol = SSL_get_error(m_ssl, ret) == SSL_ERROR_WANT_READ;
    ERR_clear_error();
    return !onlyProtocol;
}

bool TlsStream::Resumed() const
{
    return m_ssl && SSL_session_reused(m_ssl) == 1;
}

bool TlsStream::VerifiedByCa() const
{
    return m_ssl && SSL_get0_peer_certificate(m_ssl) && SSL_get_verify_result(m_ssl) == X509_V_OK;
}

Certificate TlsStream::PeerCertificate() const
{
    return m_ssl ? Certificate::FromX509(SSL_get0_peer_certificate(m_ssl)) : Certificate();
}

} // namespace sitekeep::tls
