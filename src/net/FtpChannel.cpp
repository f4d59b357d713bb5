/*
 * Moves every byte of one FTP connection, control or data, over a non-blocking socket whose waits
 * all go through the shared WaitPolicy. Open or Adopt installs the socket and restarts the speed
 * window; StartTls or StartDataTls then wraps it in a TlsStream, after which the handshake,
 * Receive and Write go through TLS instead of plain recv and send. ReadLine and
 * SkipArrivedBlankLines consume m_buffer between m_begin and m_end, which Fill refills through
 * Receive. Failures are recorded in m_error or m_tlsError for ErrorText, and a channel watching a
 * control channel hands that socket to every wait.
 */
#include "net/FtpChannel.h"

#include "tls/TlsContext.h"
#include "tls/TlsStream.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

using sitekeep::WaitResult;
using sitekeep::tls::TlsIo;

FtpChannel::FtpChannel(const sitekeep::WaitPolicy& wait) : m_wait(wait) {}

FtpChannel::~FtpChannel()
{
    Close();
}

FtpChannel::OpenResult FtpChannel::Open(const std::string& host, int port)
{
    // Closing first drops the old socket, its TLS state and any buffered bytes, so a reused
    // channel never reads a previous connection's lines.
    Close();
    m_host = host;
    bool noSocket = false;
    m_fd = sitekeep::ConnectTcp(host, port, m_wait, noSocket);
    StartSpeedWindow();
    if (m_fd >= 0)
        return OpenResult::Connected;
    return noSocket ? OpenResult::NoSocket : OpenResult::NoConnection;
}

void FtpChannel::Adopt(int fd)
{
    Close();
    m_fd = fd;
    StartSpeedWindow();
}

void FtpChannel::StartSpeedWindow()
{
    m_windowStart = std::chrono::steady_clock::now();
    m_windowBytes = 0;
}

void FtpChannel::Close()
{
    if (m_tls) {
        m_tls->Shutdown();
        m_tls.reset();
    }
    // The buffer indexes are reset as well, so bytes left over from this socket are never taken
    // for the next one's; the recorded error texts stay for ErrorText.
    m_tlsContext = nullptr;
    sitekeep::CloseSocket(m_fd);
    m_begin = m_end = 0;
}

FtpChannel::Status FtpChannel::Fail(int error)
{
    // The TLS text is cleared because ErrorText prefers it; left set, an earlier TLS failure would
    // hide this socket error.
    m_error = error;
    m_tlsError.clear();
    return Status::Failed;
}

FtpChannel::Status FtpChannel::FailTls(std::string text)
{
    m_tlsError = "TLS: " + (text.empty() ? std::string("unknown error") : text);
    return Status::Failed;
}

bool FtpChannel::PlainBytesWaiting() const
{
    if (m_begin < m_end)
        return true;
    // Nothing may come before the client's hello; an end of the connection is left to the handshake.
    char byte = 0;
    // MSG_PEEK leaves the byte in the socket and MSG_DONTWAIT keeps this from waiting; a closed
    // peer (0) counts as nothing waiting.
    return ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

FtpChannel::Status FtpChannel::FailProtocol()
{
    // Whoever wrote them, they did not come through TLS, and nothing read after them can be trusted.
    m_tlsError = kPlainBeforeTls;
    return Status::Failed;
}

FtpChannel::Status FtpChannel::StartTls(sitekeep::tls::TlsContext& context, const std::string& host)
{
    if (m_fd < 0)
        return Fail(ENOTCONN);
    if (PlainBytesWaiting())
        return FailProtocol();
    // Kept so that data channels can build their own streams from the same context in
    // StartDataTls.
    m_tlsContext = &context;
    m_tls = std::make_unique<sitekeep::tls::TlsStream>(context, m_fd, host, nullptr, true);
    return Handshake();
}

FtpChannel::Status FtpChannel::StartDataTls(const FtpChannel& control)
{
    if (m_fd < 0)
        return Fail(ENOTCONN);
    if (!control.m_tls || !control.m_tlsContext)
        return FailTls("the control connection is not protected");
    if (PlainBytesWaiting())
        return FailProtocol();
    // The certificate is checked against the control connection's host, and the control's newest
    // session is offered for resumption.
    m_tlsContext = control.m_tlsContext;
    m_tls = std::make_unique<sitekeep::tls::TlsStream>(*m_tlsContext, m_fd, control.m_host,
                                                       control.m_tls->NewestSession(), false);
    if (Status s = Handshake(); s != Status::Ok)
        return s;
    // Whoever answers the data connection must be the server of the control connection.
    if (m_tls->PeerCertificate().der != control.m_tls->PeerCertificate().der)
        return FailTls("the data connection shows another certificate than the control connection");
    return Status::Ok;
}

FtpChannel::Status FtpChannel::Handshake()
{
    // Each WantRead or WantWrite waits on the socket, at most the inactivity timeout, then asks
    // the TLS stream again; Closed and Failed both end with its error text.
    for (;;) {
        switch (m_tls->Handshake()) {
        case TlsIo::Done:
            return Status::Ok;
        case TlsIo::WantRead:
            if (Status s = WaitFor(POLLIN); s != Status::Ok)
                return s;
            break;
        case TlsIo::WantWrite:
            if (Status s = WaitFor(POLLOUT); s != Status::Ok)
                return s;
            break;
        case TlsIo::Closed:
        case TlsIo::Failed:
            return FailTls(m_tls->ErrorText());
        }
    }
}

FtpChannel::Status FtpChannel::WaitFor(short events)
{
    // With a control channel watched, its socket goes into the same wait, so a data wait ends once
    // the control connection is gone.
    return StatusOf(
        sitekeep::WaitForSocket(m_fd, events, m_wait.inactivityTimeout, m_wait, m_control ? m_control->Socket() : -1));
}

FtpChannel::Status FtpChannel::StatusOf(WaitResult result)
{
    switch (result) {
    case WaitResult::Ready:
        return Status::Ok;
    case WaitResult::TimedOut:
        return Status::TimedOut;
    case WaitResult::Stopped:
        return Status::Stopped;
    case WaitResult::OutOfTime:
        return Status::OutOfTime;
    case WaitResult::CompanionLost:
        m_tlsError = "the control connection was lost";
        return Status::Failed;
    case WaitResult::Failed:
        break;
    }
    // Relies on errno still holding what the failed wait left there.
    return Fail(errno);
}

FtpChannel::Status FtpChannel::Receive(char* buffer, size_t size, size_t& got)
{
    got = 0;
    if (m_fd < 0)
        return Fail(ENOTCONN);
    for (;;) {
        ssize_t n = 0;
        if (m_tls) {
            // TLS wants are turned into EAGAIN so that the TLS and plain paths share the same
            // retry wait at the end of the loop.
            switch (m_tls->Read(buffer, size, got)) {
            case TlsIo::Done:
                n = static_cast<ssize_t>(got);
                break;
            case TlsIo::Closed:
                n = 0;
                break;
            case TlsIo::WantRead:
            case TlsIo::WantWrite: // a renegotiation or key update wants to answer
                errno = EAGAIN;
                n = -1;
                break;
            case TlsIo::Failed:
                return FailTls(m_tls->ErrorText());
            }
        } else {
            n = ::recv(m_fd, buffer, size, 0);
        }
        // A count of 0 means the peer closed; it still ticks the policy and returns Ok with got 0,
        // which Fill turns into Closed.
        if (n >= 0) {
            m_wait.Tick();
            // A server that never pauses never makes the read wait, so the stop and the deadline are
            // looked at here as well.
            if (WaitResult interrupted = sitekeep::InterruptionResult(m_wait); interrupted != WaitResult::Ready)
                return StatusOf(interrupted);
            got = static_cast<size_t>(n);
            return got > 0 ? CheckSpeed(got) : Status::Ok;
        }
        // An interrupted call is retried at once, without a wait.
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(errno);
        if (Status s = WaitFor(POLLIN); s != Status::Ok)
            return s;
    }
}

// The duration counts seconds, so the limit is multiplied by the elapsed seconds: with a limit of
// 100 and a window judged after 31 s, fewer than 3,100 bytes give TooSlow, and 3,100 or more start
// a new window.
FtpChannel::Status FtpChannel::CheckSpeed(size_t got)
{
    // Judged once a whole period has passed; a fast enough period starts the next one.
    m_windowBytes += got;
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = now - m_windowStart;
    if (elapsed < m_wait.inactivityTimeout)
        return Status::Ok;
    if (static_cast<double>(m_windowBytes) < static_cast<double>(m_wait.lowSpeedLimit) * elapsed.count())
        return Status::TooSlow;
    m_windowStart = now;
    m_windowBytes = 0;
    return Status::Ok;
}

// Called only with the buffer used up, so the bytes start again at index 0.
FtpChannel::Status FtpChannel::Fill()
{
    size_t got = 0;
    Status s = Receive(m_buffer.data(), m_buffer.size(), got);
    if (s != Status::Ok)
        return s;
    if (got == 0)
        return Status::Closed;
    m_begin = 0;
    m_end = got;
    return Status::Ok;
}

// For "220 ok\r\n" in the buffer the LF is 7 bytes in: "220 ok\r" is appended, m_begin moves past
// the LF and the CR is dropped. A line split across fills is appended piece by piece, so a CR at
// the end of one fill and its LF at the start of the next are still removed.
FtpChannel::Status FtpChannel::ReadLine(std::string& line)
{
    line.clear();
    for (;;) {
        if (m_begin == m_end) {
            if (Status s = Fill(); s != Status::Ok)
                return s;
        }
        const char* start = m_buffer.data() + m_begin;
        size_t available = m_end - m_begin;
        const void* lf = std::memchr(start, '\n', available);
        size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) : available;
        // The limit counts the line without its LF, a CR included.
        if (line.size() + take > kMaxLine)
            return Status::TooLong;
        line.append(start, take);
        if (lf) {
            m_begin += take + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return Status::Ok;
        }
        m_begin = m_end;
    }
}

int FtpChannel::SkipArrivedBlankLines(int max)
{
    int skipped = 0;
    while (skipped < max) {
        // Fill is called only when HasInput says a read would not wait, so skipping never waits
        // for more bytes.
        if (m_begin == m_end && (!HasInput() || Fill() != Status::Ok))
            break; // a failed read shows again at the next ReadLine
        const char* start = m_buffer.data() + m_begin;
        const size_t available = m_end - m_begin;
        if (start[0] == '\n')
            m_begin += 1;
        else if (available >= 2 && start[0] == '\r' && start[1] == '\n')
            m_begin += 2;
        else
            break;
        ++skipped;
    }
    return skipped;
}

FtpChannel::Status FtpChannel::Write(std::string_view bytes)
{
    if (m_fd < 0)
        return Fail(ENOTCONN);
    while (!bytes.empty()) {
        short waitFor = POLLOUT;
        if (m_tls) {
            size_t put = 0;
            const TlsIo io = m_tls->Write(bytes.data(), bytes.size(), put);
            if (io == TlsIo::Done) {
                bytes.remove_prefix(put);
                continue;
            }
            if (io == TlsIo::Closed || io == TlsIo::Failed)
                return FailTls(m_tls->ErrorText());
            // A TLS write that needs the peer's bytes first waits for the socket to become
            // readable rather than writable.
            waitFor = io == TlsIo::WantRead ? POLLIN : POLLOUT;
        } else {
            // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
            // signal.
            ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n >= 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return Fail(errno);
        }
        if (Status s = WaitFor(waitFor); s != Status::Ok)
            return s;
    }
    return Status::Ok;
}

FtpChannel::Status FtpChannel::AwaitInput()
{
    if (m_fd < 0)
        return Fail(ENOTCONN);
    if (HasInput())
        return Status::Ok;
    return WaitFor(POLLIN);
}

bool FtpChannel::HasInput() const
{
    if (m_begin < m_end)
        return true;
    if (m_fd < 0)
        return false;
    // Decrypted bytes held inside the TLS stream are looked at before the socket, since the poll
    // below cannot see them.
    if (m_tls && m_tls->HasPending())
        return true;
    // An end of the connection, and a reset, make the socket readable as well.
    pollfd p{m_fd, POLLIN, 0};
    // A zero timeout makes the poll only look, never wait.
    if (::poll(&p, 1, 0) <= 0)
        return false;
    // Under TLS a readable socket may carry only the protocol's own records (a session ticket).
    return !m_tls || m_tls->HasInputAfterPoll();
}

std::string FtpChannel::ErrorText() const
{
    if (!m_tlsError.empty())
        return m_tlsError;
    char text[256] = {};
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return ::strerror_r(m_error, text, sizeof text);
}

// Both addresses are empty for a closed channel rather than asking the system about a socket of
// -1.
std::string FtpChannel::LocalAddress() const
{
    return m_fd >= 0 ? sitekeep::LocalAddress(m_fd) : std::string();
}

std::string FtpChannel::PeerAddress() const
{
    return m_fd >= 0 ? sitekeep::PeerAddress(m_fd) : std::string();
}
