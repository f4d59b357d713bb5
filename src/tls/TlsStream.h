#pragma once

#include "tls/Certificate.h"

#include <cstddef>
#include <memory>
#include <string>

struct ssl_st;
struct ssl_session_st;

namespace sitekeep::tls {

class TlsContext;

// What one TLS step needs before it can go on.
enum class TlsIo
{
    Done,
    WantRead,  // wait until the socket is readable, then call again
    WantWrite, // wait until the socket is writable, then call again
    Closed,    // the peer ended the stream (close_notify, or the end of the connection)
    Failed     // ErrorText says why
};

// The client side of TLS over one connected non-blocking socket. The caller does the waiting: each
// step says what it waits for. The socket is written with MSG_NOSIGNAL, so a peer that is gone never
// raises SIGPIPE. A control stream keeps the newest session the server hands out (under TLS 1.3 the
// tickets arrive after the handshake, with the first reply), so that data streams can resume it.
class TlsStream
{
public:
    // host is what the certificate is checked against for the system's CA path. resume, when given,
    // is offered to the server; keepSessions makes the stream remember the sessions it is handed.
    TlsStream(TlsContext& context, int fd, const std::string& host, ssl_session_st* resume, bool keepSessions);
    ~TlsStream();
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    TlsIo Handshake();
    TlsIo Read(char* buffer, size_t size, size_t& got);
    TlsIo Write(const char* bytes, size_t size, size_t& put);
    // Sends close_notify without waiting for the peer's.
    void Shutdown();

    // Bytes that have been decrypted and wait to be read.
    bool HasPending() const;
    // After a readable poll: true when application data (or the end) waits, false when the records
    // were only the protocol's own (a session ticket).
    bool HasInputAfterPoll();
    bool Resumed() const;
    // True when the certificate chains to the system's CA store and names host.
    bool VerifiedByCa() const;
    Certificate PeerCertificate() const;
    // The newest session the server handed to this stream; null when none.
    ssl_session_st* NewestSession() const { return m_session; }
    const std::string& ErrorText() const { return m_error; }

    // OpenSSL's new-session callback: hands the session to the stream it belongs to.
    static int KeepSession(ssl_st* ssl, ssl_session_st* session);

private:
    TlsIo Result(int ret);

    ssl_st* m_ssl = nullptr;
    ssl_session_st* m_session = nullptr;
    bool m_keepSessions = false;
    std::string m_error;
};

} // namespace sitekeep::tls
