/*
 * A fake FTP server driven by a script. A test chains builder calls that each append a step, a
 * closure returning whether the script may go on, and then calls Start. Start runs the steps in
 * order on a thread of their own, over one control connection at a time. Steps share the client
 * socket, its TLS session, the unread bytes in m_pending and the data-channel state. Commands and
 * failures are kept under m_mutex for Commands, Report and Finish to read. All steps must be added
 * before Start, because Run walks m_steps without a lock.
 */
#include "support/ScriptedFtpServer.h"

#include "support/TestCa.h"

#include <algorithm>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace sitekeep::test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Bounds every wait within one step: for a client to connect, for a command line, for a data
// connection, and for the TLS socket timeouts. Reads that run until the client closes ignore it.
constexpr auto kStepTimeout = 10s;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Binding to port 0 (the zeroed address) lets the kernel choose a free port, which getsockname
// reads back. On any failure the socket is closed, -1 is returned, and port stays as it was.
int ListenLoopback(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseFd(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// With Nagle's algorithm off, each small reply and each piece of a paced send leaves at once.
// Pauses between pieces therefore reach the client as gaps.
void NoDelay(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Closes with a reset: a zero linger time makes close() send RST instead of FIN.
void ResetFd(int& fd)
{
    if (fd >= 0) {
        linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    CloseFd(fd);
}

} // namespace

// Listening starts here, so Port is known before the script is built. A failure throws rather than
// leaving a server that cannot be reached.
ScriptedFtpServer::ScriptedFtpServer()
{
    m_listener = ListenLoopback(m_port);
    if (m_listener < 0)
        throw std::runtime_error("ScriptedFtpServer: cannot listen on 127.0.0.1");
}

// m_stop makes every waiting loop give up within about 10 ms. Sockets and the TLS context are
// freed only after the join, so the thread never uses a closed descriptor.
ScriptedFtpServer::~ScriptedFtpServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    CloseClient();
    CloseFd(m_dataListener);
    CloseFd(m_listener);
    SSL_CTX_free(m_tlsContext);
}

ScriptedFtpServer& ScriptedFtpServer::Add(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

ScriptedFtpServer& ScriptedFtpServer::Send(std::string bytes, size_t pieceSize, std::chrono::milliseconds pause)
{
    // pieceSize 0 sends the bytes as one piece. Otherwise they go out in pieces with pause between
    // them.
    return Add([this, bytes = std::move(bytes), pieceSize, pause] {
        if (Write(m_client, bytes, pieceSize, pause))
            return true;
        Fail("the client closed the connection while the server was sending");
        return false;
    });
}

ScriptedFtpServer& ScriptedFtpServer::Reply(const std::string& line)
{
    return Send(line + "\r\n");
}

// A wrong command closes the connection so the client sees the failure at once. When no command
// came, ReadCommand has already closed a dropped connection, and a timed-out one stays open.
ScriptedFtpServer& ScriptedFtpServer::Expect(const std::string& command)
{
    return Add([this, command] {
        std::string line;
        if (!ReadCommand(line)) {
            Fail("expected '" + command + "', but no command came");
            return false;
        }
        if (line == command)
            return true;
        Fail("expected '" + command + "', got '" + line + "'");
        CloseClient();
        return false;
    });
}

ScriptedFtpServer& ScriptedFtpServer::ExpectAny()
{
    return Add([this] {
        std::string line;
        if (ReadCommand(line))
            return true;
        Fail("expected a command, but none came");
        return false;
    });
}

// Sleeps in slices of at most 10 ms so that a stopping destructor is noticed. Returning false then
// ends the script.
ScriptedFtpServer& ScriptedFtpServer::Pause(std::chrono::milliseconds pause)
{
    return Add([this, pause] {
        auto end = Clock::now() + pause;
        while (!m_stop && Clock::now() < end)
            std::this_thread::sleep_for(std::min<Clock::duration>(end - Clock::now(), 10ms));
        return !m_stop;
    });
}

ScriptedFtpServer& ScriptedFtpServer::CloseConnection()
{
    return Add([this] {
        CloseClient();
        return true;
    });
}

ScriptedFtpServer& ScriptedFtpServer::ResetConnection()
{
    // Unread bytes are dropped along with the connection, so a later connection does not see them.
    return Add([this] {
        ResetFd(m_client);
        m_pending.clear();
        return true;
    });
}

// m_done is set first, so Finish returns while this step keeps reading and recording commands. No
// command is answered, and there is no deadline: it runs until the client closes or the server
// stops. Returning false ends Run without the unexpected-command check and without recording a
// failure.
ScriptedFtpServer& ScriptedFtpServer::Silence()
{
    return Add([this] {
        m_done = true;
        std::string line;
        while (ReadCommand(line, true)) {
        }
        return false;
    });
}

// Ends the current control connection and waits for the client's next one, which counts in
// m_connections.
ScriptedFtpServer& ScriptedFtpServer::AcceptNext()
{
    return Add([this] {
        CloseClient();
        return AcceptClient();
    });
}

// Like Silence, but every command line gets the same bytes back, until the client closes or a
// write fails.
ScriptedFtpServer& ScriptedFtpServer::ReplyToEach(std::string bytes)
{
    return Add([this, bytes = std::move(bytes)] {
        m_done = true;
        std::string line;
        while (ReadCommand(line, true) && Write(m_client, bytes, 0, 0ms)) {
        }
        return false;
    });
}

ScriptedFtpServer& ScriptedFtpServer::Logon(const std::string& user, const std::string& password)
{
    Reply("220 Scripted FTP server ready");
    Expect("USER " + user);
    Reply("331 Password required for " + user + ".");
    Expect("PASS " + password);
    return Reply("230 User " + user + " logged in.");
}

// StartTls is queued between the 234 reply and USER. The handshake therefore follows that reply,
// and every later step goes through the TLS session.
ScriptedFtpServer& ScriptedFtpServer::SecureLogon(const TlsIdentity& identity, const std::string& user,
                                                  const std::string& password)
{
    Reply("220 Scripted FTP server ready");
    Expect("AUTH TLS");
    Reply("234 AUTH TLS successful");
    StartTls(identity);
    Expect("USER " + user);
    Reply("331 Password required for " + user + ".");
    Expect("PASS " + password);
    Reply("230 User " + user + " logged in.");
    Expect("PBSZ 0");
    Reply("200 PBSZ=0");
    Expect("PROT P");
    return Reply("200 Protection set to Private");
}

ScriptedFtpServer& ScriptedFtpServer::Passive(const std::string& announcedAddress)
{
    return Add([this, announcedAddress] {
        std::string line;
        // When no command came, line is empty and the message reads got ''.
        if (!ReadCommand(line) || line != "PASV") {
            Fail("expected 'PASV', got '" + line + "'");
            return false;
        }
        // Each PASV replaces any earlier data listener with a new one on a fresh port.
        CloseFd(m_dataListener);
        int port = 0;
        m_dataListener = ListenLoopback(port);
        m_passive = true;
        char reply[128];
        // The announced address is written as given, then the port as its high and low bytes. Port
        // 50000 gives 195,80, since 195*256+80 = 50000.
        std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (%s,%d,%d)\r\n", announcedAddress.c_str(),
                      port / 256, port % 256);
        return Write(m_client, reply, 0, 0ms);
    });
}

ScriptedFtpServer& ScriptedFtpServer::Active()
{
    return Add([this] {
        std::string line;
        unsigned h[4] = {}, p[2] = {};
        if (!ReadCommand(line) ||
            std::sscanf(line.c_str(), "PORT %u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6) {
            Fail("expected 'PORT h1,h2,h3,h4,p1,p2', got '" + line + "'");
            return false;
        }
        m_activeHost =
            std::to_string(h[0]) + "." + std::to_string(h[1]) + "." + std::to_string(h[2]) + "." + std::to_string(h[3]);
        // The reverse of the split in Passive: 195,80 gives port 50000.
        m_activePort = static_cast<int>(p[0] * 256 + p[1]);
        m_passive = false;
        return Write(m_client, "200 PORT command successful\r\n", 0, 0ms);
    });
}

ScriptedFtpServer& ScriptedFtpServer::SendData(std::string bytes, size_t pieceSize, std::chrono::milliseconds pause,
                                               DataEnd end)
{
    return Add([this, bytes = std::move(bytes), pieceSize, pause, end] {
        int data = -1;
        // In passive mode one data connection is accepted and the listener is closed after it, so
        // each transfer needs its own Passive step. In active mode the server connects only to a
        // 127.x.x.x address; any other address leaves data at -1, and the step fails.
        if (m_passive) {
            if (m_dataListener >= 0 && WaitReadable(m_dataListener))
                data = ::accept4(m_dataListener, nullptr, nullptr, SOCK_CLOEXEC);
            CloseFd(m_dataListener);
        } else if (m_activeHost.rfind("127.", 0) == 0) {
            data = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(m_activePort.load()));
            ::inet_pton(AF_INET, m_activeHost.c_str(), &address.sin_addr);
            if (data >= 0 && ::connect(data, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                CloseFd(data);
        }
        if (data < 0) {
            Fail("the data connection could not be opened");
            return false;
        }
        NoDelay(data);
        bool sent = Write(data, bytes, pieceSize, pause);
        // Reset makes close() send RST, so the client sees an aborted transfer. Every other
        // DataEnd ends with a normal close.
        if (end == DataEnd::Reset)
            ResetFd(data);
        else
            CloseFd(data);
        // With ClientGivesUp a failed send is expected and not recorded. The step fails only when
        // the server is stopping.
        if (end == DataEnd::ClientGivesUp)
            return !m_stop; // whether the last bytes went out before the client closed is chance
        if (!sent)
            Fail("the client closed the data connection while the server was sending");
        return sent;
    });
}

ScriptedFtpServer& ScriptedFtpServer::StartTls(const TlsIdentity& identity)
{
    // OpenSSL's socket writes raise SIGPIPE when the client has gone; a test process takes the error.
    std::signal(SIGPIPE, SIG_IGN);
    return Add([this, identity] {
        // The context is rebuilt each time the step runs. The certificate and key are freed right
        // after loading because the context holds its own references to them.
        SSL_CTX_free(m_tlsContext);
        m_tlsContext = SSL_CTX_new(TLS_server_method());
        BIO* in = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
        X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
        BIO_free(in);
        in = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
        BIO_free(in);
        const bool loaded = m_tlsContext && cert && key && SSL_CTX_use_certificate(m_tlsContext, cert) == 1 &&
                            SSL_CTX_use_PrivateKey(m_tlsContext, key) == 1;
        X509_free(cert);
        EVP_PKEY_free(key);
        // TLS needs both a loaded identity and an open control connection.
        if (!loaded || m_client < 0) {
            Fail("TLS could not be started");
            return false;
        }
        // The handshake blocks, bounded by the step timeout.
        timeval limit{static_cast<time_t>(kStepTimeout.count()), 0};
        ::setsockopt(m_client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(m_client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // From here on, ReceiveClient and Write go through m_tls instead of the raw socket, until
        // CloseClient frees it.
        m_tls = SSL_new(m_tlsContext);
        SSL_set_fd(m_tls, m_client);
        if (SSL_accept(m_tls) != 1) {
            Fail("the TLS handshake failed");
            CloseClient();
            return false;
        }
        return true;
    });
}

ScriptedFtpServer& ScriptedFtpServer::Call(std::function<void()> action)
{
    return Add([action = std::move(action)] {
        action();
        return true;
    });
}

// Counts the complete command lines not yet consumed: those in m_pending, plus any peeked on the
// socket without removing them. Under TLS the socket bytes are encrypted, so only m_pending
// counts.
size_t ScriptedFtpServer::WaitingCommandLines() const
{
    std::string waiting = m_pending;
    if (m_client >= 0 && !m_tls) {
        char buffer[65536];
        const long n = ::recv(m_client, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0)
            waiting.append(buffer, static_cast<size_t>(n));
    }
    return static_cast<size_t>(std::count(waiting.begin(), waiting.end(), '\n'));
}

void ScriptedFtpServer::Start()
{
    m_thread = std::thread([this] { Run(); });
}

// The first connection is accepted before any step runs. The loop stops at the first step that
// returns false, or when stopping. A script that stops this way sets m_done without the trailing
// read.
void ScriptedFtpServer::Run()
{
    bool ok = AcceptClient();
    for (size_t i = 0; ok && i < m_steps.size() && !m_stop; ++i)
        ok = m_steps[i]();
    if (!ok) {
        m_done = true;
        return;
    }
    // Set before the trailing read, so Finish need not wait for the client to close. That read
    // waits with no deadline, and any line it returns is recorded as a failure.
    m_done = true;
    // The script has ended: anything more from the client is a command nobody expected.
    std::string line;
    if (m_client >= 0 && ReadCommand(line, true)) {
        Fail("unexpected command '" + line + "'");
        CloseClient();
    }
}

// Polls m_done every 5 ms, and a timeout records a failure. The result is true only if no failure
// has been recorded up to this moment.
bool ScriptedFtpServer::Finish(std::chrono::milliseconds timeout)
{
    auto end = Clock::now() + timeout;
    while (!m_done && Clock::now() < end)
        std::this_thread::sleep_for(5ms);
    if (!m_done)
        Fail("the script did not finish");
    std::lock_guard lock(m_mutex);
    return m_failures.empty();
}

std::string ScriptedFtpServer::Report() const
{
    std::lock_guard lock(m_mutex);
    std::string report;
    for (const std::string& failure : m_failures)
        report += failure + "\n";
    return report;
}

std::vector<std::string> ScriptedFtpServer::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void ScriptedFtpServer::Fail(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_failures.push_back(text);
}

void ScriptedFtpServer::CloseClient()
{
    // The TLS session is shut down and freed before its socket closes. m_pending is cleared so the
    // next connection starts with no old bytes.
    if (m_tls) {
        SSL_shutdown(m_tls);
        SSL_free(m_tls);
        m_tls = nullptr;
    }
    CloseFd(m_client);
    m_pending.clear();
}

// Polls in 10 ms slices up to kStepTimeout so that m_stop is noticed. Returns false on timeout or
// stop.
bool ScriptedFtpServer::WaitReadable(int fd)
{
    auto end = Clock::now() + kStepTimeout;
    while (!m_stop && Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0)
            return true;
    }
    return false;
}

bool ScriptedFtpServer::AcceptClient()
{
    // A stop during the wait is not recorded as a failure.
    if (!WaitReadable(m_listener)) {
        if (!m_stop)
            Fail("no client connected");
        return false;
    }
    m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_client < 0)
        return false;
    NoDelay(m_client);
    ++m_connections;
    return true;
}

// Returns the next LF-ended line from m_pending, reading more from the client as needed. A
// trailing CR is dropped, and every returned line is recorded in m_commands. With untilClosed the
// step deadline is ignored. End of file or a read error closes the client and returns false.
bool ScriptedFtpServer::ReadCommand(std::string& line, bool untilClosed)
{
    line.clear();
    auto end = Clock::now() + kStepTimeout;
    for (;;) {
        size_t lf = m_pending.find('\n');
        if (lf != std::string::npos) {
            line = m_pending.substr(0, lf);
            m_pending.erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::lock_guard lock(m_mutex);
            m_commands.push_back(line);
            return true;
        }
        if (m_client < 0 || m_stop || (!untilClosed && Clock::now() >= end))
            return false;
        pollfd p{m_client, POLLIN, 0};
        // Under TLS, decrypted bytes can already sit inside OpenSSL while the socket shows
        // nothing. Poll is therefore skipped whenever SSL_pending reports some.
        if ((!m_tls || SSL_pending(m_tls) == 0) && ::poll(&p, 1, 10) <= 0)
            continue;
        char buffer[4096];
        const long n = ReceiveClient(buffer, sizeof buffer);
        if (n <= 0) {
            CloseClient();
            return false;
        }
        m_pending.append(buffer, static_cast<size_t>(n));
    }
}

long ScriptedFtpServer::ReceiveClient(char* buffer, size_t size)
{
    if (!m_tls)
        return ::recv(m_client, buffer, size, 0);
    size_t got = 0;
    // Any failed SSL read, a clean close included, becomes -1, so ReadCommand closes the client.
    return SSL_read_ex(m_tls, buffer, size, &got) == 1 ? static_cast<long>(got) : -1;
}

bool ScriptedFtpServer::Write(int fd, const std::string& bytes, size_t pieceSize, std::chrono::milliseconds pause)
{
    // For example, pieceSize 0 with 10 bytes makes one piece of 10.
    if (pieceSize == 0)
        pieceSize = bytes.size();
    // Over TLS the whole text goes out in one SSL_write_ex. Pieces and pauses apply only to plain
    // sockets.
    if (m_tls && fd == m_client) {
        size_t put = 0;
        return SSL_write_ex(m_tls, bytes.data(), bytes.size(), &put) == 1 && !m_stop;
    }
    for (size_t at = 0; at < bytes.size() && !m_stop;) {
        // The pause falls between pieces, never before the first.
        if (at > 0 && pause.count() > 0)
            std::this_thread::sleep_for(pause);
        size_t end = std::min(bytes.size(), at + pieceSize);
        while (at < end) {
            // Never block in send(): a client that stops reading must not keep the destructor waiting.
            ssize_t n = ::send(fd, bytes.data() + at, end - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                at += static_cast<size_t>(n);
                continue;
            }
            // A full send buffer waits up to 10 ms for room and retries, checking m_stop each
            // time. Any other error, a closed client included, returns false.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 10);
                if (m_stop)
                    return false;
                continue;
            }
            return false;
        }
    }
    // True only when the server is not stopping, so a stop during the last piece also counts as a
    // failed write.
    return !m_stop;
}

} // namespace sitekeep::test
