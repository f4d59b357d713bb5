#pragma once

#include "net/SocketIo.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace sitekeep::tls {
class TlsContext;
class TlsStream;
} // namespace sitekeep::tls

// One TCP connection of the FTP client with every wait bounded: the control connection's socket with
// its line reader, and the socket of a data connection. Reads and writes give up when no byte has
// moved for the policy's inactivity timeout, and at once when the policy is interrupted (a stop, or
// its deadline). Every byte the connection reads or writes passes through here, through TLS once it
// has been started.
class FtpChannel
{
public:
    enum class Status
    {
        Ok,
        Closed,   // the peer closed the connection (before a line was complete)
        Failed,   // a socket error (ErrorText says which)
        TimedOut, // no byte for the inactivity timeout
        TooSlow,  // fewer bytes than the low-speed limit allows over the inactivity timeout
        TooLong,  // a line longer than kMaxLine
        Stopped,  // the policy's stop was requested
        OutOfTime // the policy's deadline has passed
    };

    enum class OpenResult
    {
        Connected,
        NoSocket,
        NoConnection
    };

    static constexpr size_t kBufferSize = 4096;
    static constexpr size_t kMaxLine = 64 * 1024;
    static constexpr const char* kPlainBeforeTls =
        "protocol error: bytes arrived in plain text before the TLS handshake";

    explicit FtpChannel(const sitekeep::WaitPolicy& wait);
    ~FtpChannel();
    FtpChannel(const FtpChannel&) = delete;
    FtpChannel& operator=(const FtpChannel&) = delete;

    OpenResult Open(const std::string& host, int port);
    // Takes over a connected non-blocking socket (an accepted data connection).
    void Adopt(int fd);
    // Every wait of this channel (a data connection's) ends, Failed, once control's connection has
    // been closed or reset by the server: nothing could confirm the transfer any more.
    void WatchControl(const FtpChannel& control) { m_control = &control; }
    bool IsOpen() const { return m_fd >= 0; }
    // The socket, for a wait that watches this connection beside another; -1 when closed.
    int Socket() const { return m_fd; }
    void Close();

    // The TLS handshake as the client, on the open connection; host is what the system's CA path
    // checks the certificate against. Failed (ErrorText says why) when it cannot be completed, and
    // at once, before anything is sent, when bytes wait to be read: left over after the server's
    // go-ahead, or come before the hello, they would pass for protected ones.
    Status StartTls(sitekeep::tls::TlsContext& context, const std::string& host);
    // The handshake of a data connection: resumes the newest session of control (a secure control
    // connection), and fails unless the server shows the control connection's certificate. Bytes
    // waiting before the hello fail it as they fail StartTls.
    Status StartDataTls(const FtpChannel& control);
    bool IsSecure() const { return m_tls != nullptr; }
    const sitekeep::tls::TlsStream* Tls() const { return m_tls.get(); }

    // Starts measuring the speed afresh (the low-speed rule of the policy), as the connection starts
    // to wait for something: a reply. Opening and adopting start it too.
    void StartSpeedWindow();
    // One line without its LF and without a CR before the LF.
    Status ReadLine(std::string& line);
    // Passes over blank lines (CR LF, or LF alone) that have already arrived, at most max of them,
    // without waiting for more; returns how many.
    int SkipArrivedBlankLines(int max);
    // Up to size bytes as they arrive; got is 0 when the peer has closed the connection.
    Status Receive(char* buffer, size_t size, size_t& got);
    // Writes all bytes in one go (one command with its CR LF).
    Status Write(std::string_view bytes);

    // Waits (the inactivity timeout at most) until bytes wait to be read or the peer has ended the
    // connection; reads nothing. TimedOut when nothing came.
    Status AwaitInput();
    // True when bytes wait to be read, or the peer has closed or reset the connection: a read would
    // not wait. Looks without waiting.
    bool HasInput() const;
    // The system's words for the last Failed status ("Connection reset by peer").
    std::string ErrorText() const;

    std::string LocalAddress() const;
    std::string PeerAddress() const;

private:
    // Waits for and reads the next bytes into the empty line buffer.
    Status Fill();
    // The low-speed rule after got bytes have arrived.
    Status CheckSpeed(size_t got);
    Status WaitFor(short events);
    // The status for how a wait ended; a failed one records errno.
    Status StatusOf(sitekeep::WaitResult result);
    Status Fail(int error);
    Status FailTls(std::string text);
    Status FailProtocol();
    // True when read bytes are buffered or the socket holds some.
    bool PlainBytesWaiting() const;
    Status Handshake();

    const sitekeep::WaitPolicy& m_wait;
    int m_fd = -1;
    std::array<char, kBufferSize> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
    int m_error = 0;
    std::string m_tlsError;
    std::unique_ptr<sitekeep::tls::TlsStream> m_tls;
    sitekeep::tls::TlsContext* m_tlsContext = nullptr;
    std::string m_host;
    const FtpChannel* m_control = nullptr;
    std::chrono::steady_clock::time_point m_windowStart{};
    size_t m_windowBytes = 0;
};
