#pragma once

#include "net/FtpChannel.h"
#include "net/ReplyPane.h"
#include "net/SocketIo.h"
#include "tls/Security.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct AppSettings;

namespace sitekeep::tls {
class CertificateTrust;
class TlsContext;
} // namespace sitekeep::tls

// What the control connection and the recorder's batch connection share: the channel, the reply
// reading with RFC 959 multi-line framing, command writing and the logon (open, greeting,
// USER/PASS/ACCT). The two subclasses decide where commands and reply lines are echoed.
//
// Every operation blocks until the reply is complete, but no wait is unbounded: connecting gives up
// after the connect timeout, a read after the inactivity timeout, every wait at the deadline or when
// a stop is requested, and a reply line over 64 KiB or a reply over 64 MiB is abandoned. A reply
// line must start with three digits followed by a blank, "-" or its end (RFC 959); anything else is
// no FTP reply. Each of these failures, and a connection that the server closes or resets, leaves
// the connection lost: the channel is closed, a failure line says why, the connection is Not
// connected at once and its owner is told, so nothing read later can pass for the reply to another
// command.
class FtpConnection
{
public:
    static constexpr const char* kNetworkError = "Network error";
    static constexpr const char* kNoSocket = "Unable to create socket";
    static constexpr const char* kNoConnection = "Unable to connect to server";
    static constexpr const char* kConnectTimedOut = "Connection failed (Connection timed out)";
    static constexpr const char* kConnectRefused = "Connection failed (Connection refused)";
    static constexpr const char* kConnectionLost = "Connection closed (no complete reply from server)";
    static constexpr const char* kTooSlow =
        "Connection closed (the reply came slower than 64 bytes a second for the whole timeout)";
    static constexpr const char* kClosedByServer = "Connection closed by the server";
    static constexpr const char* kStopped = "Stopped: the command was abandoned and the connection closed";
    static constexpr const char* kOutOfTime = "Out of time: the command was abandoned and the connection closed";
    static constexpr const char* kAuthRefused = "Not connected: the server refused AUTH TLS";
    static constexpr const char* kProtRefused = "Not connected: the server refused to protect data connections";
    static constexpr size_t kMaxReply = 64 * 1024 * 1024;

    virtual ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // The settings record: "debug", the recorder's flags and the recording flag are read from it.
    void SetOwner(AppSettings* owner) { m_owner = owner; }
    // Called at least every 100 ms while an operation waits for the network. While it runs, every
    // further operation on this connection is refused (returns false at once).
    void SetWaitObserver(std::function<void()> observer);
    void SetTimeouts(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds inactivityTimeout);
    std::chrono::milliseconds ConnectTimeout() const { return m_wait.connectTimeout; }
    std::chrono::milliseconds InactivityTimeout() const { return m_wait.inactivityTimeout; }
    // No operation waits past this point; one that would is abandoned and the connection closed.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { m_wait.deadline = deadline; }
    // Called once whenever the connection is lost while connected (not by Disconnect): it is then
    // already Not connected. Runs inside the failing operation, so it should only take note.
    void SetLostHandler(std::function<void()> handler) { m_lostHandler = std::move(handler); }
    // Judges the server's certificate on a protected logon; without one, only a certificate that the
    // system's CA store vouches for is accepted.
    void SetCertificateTrust(sitekeep::tls::CertificateTrust* trust) { m_trust = trust; }
    bool IsSecure() const { return m_channel.IsSecure(); }
    bool IsBusy() const { return m_busy; }
    // From the wait observer: abandons the running operation at its next wait and closes the
    // connection. Does nothing while no operation runs.
    void RequestStop();
    // The command the running operation waits on, with its secrets masked; empty while none.
    const std::string& CurrentCommand() const { return m_currentCommand; }
    // Between commands: reads what the server sent on its own (a "421" before it closes), shown in
    // the console, and notices a connection that it has closed or reset. Waits only when a reply
    // has begun to arrive. Does nothing while not connected or while another operation runs; false
    // when the connection is lost.
    bool PollIdle();
    // Ends the session with the server (what is shown is the subclass's). Does nothing when not
    // connected or while another operation runs.
    void Disconnect();

    // All lines of the last reply, each followed by LF; the pages parse this.
    std::string m_reply;
    // A second copy for the console's reply popup, filled and cleared with m_reply.
    std::string m_consoleReply;
    // The last reply line read, or the text of the last error.
    std::string m_status;
    // The last data transfer failed in its data connection (not made, not protected, broken, stalled).
    bool m_dataConnectionFailed = false;
    bool m_passive = false;
    // Set from the site at Connect: with ExplicitTls the logon starts with "AUTH TLS", and is refused
    // rather than continued in plain text when the server cannot do it.
    sitekeep::Security m_security = sitekeep::Security::None;
    bool m_connected = false;
    // First character of the last non-empty reply line minus '0'.
    int m_replyClass = 0;

protected:
    FtpConnection();

    // Marks the connection busy for one public operation. Tests false when another one is running.
    class Operation
    {
    public:
        explicit Operation(FtpConnection& connection);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        explicit operator bool() const { return m_owns; }

    private:
        FtpConnection& m_connection;
        bool m_owns;
    };

    bool OpenControlChannel(const std::string& host, int port);
    void CloseControlChannel();
    // One line; an empty line is skipped (true, nothing kept).
    bool ReadReplyLine(bool showInConsole, bool showInBrowser);
    bool ReadReply(bool showInConsole, bool showInBrowser);
    // ReadReply without the console's copy.
    bool ReadReplyLines(bool showInConsole, bool showInBrowser);
    bool WriteCommand(const std::string& command);
    // WriteCommand that leaves a failed write's loss to the caller (failed says how), for a query
    // written while the replies to earlier ones are still to be read: they may have arrived whole.
    bool WriteCommandKeepingReplies(const std::string& command, FtpChannel::Status& failed);
    // The connection lost as a read or write failure with status loses it.
    void LoseConnection(FtpChannel::Status status) { Lose(status); }
    // Waits for the start of a reply that may never come. False when nothing at all arrived within the
    // inactivity timeout: the connection is kept, as nothing was read and it is still in step. A
    // failure, a stop or the deadline loses the connection as a read would (and is true: the read
    // that follows finds it gone).
    bool AwaitReply();
    // Reads what the server sent on its own before the next command (a "421" before it closes).
    bool ReadUnsolicited(bool showInBrowser);
    // Writes and echoes command (an empty one writes nothing and only reads) and reads the reply.
    // True when the reply class is 2. Before a command is written, what the server sent on its own
    // is read (a "421" before it closes), so a closed connection is noticed before anything is sent.
    bool Execute(const std::string& command, bool showInConsole, bool showInBrowser);
    // Opens the channel, reads the greeting (after any "120 Service ready in nnn minutes") and runs
    // USER, then PASS and ACCT as long as the server answers 3xx; the logon commands are never
    // echoed, so the password reaches no pane, and their replies are shown when showReplies is set.
    // A user, password or account that cannot be sent fails before the channel opens. On failure the
    // failure line is shown, the channel is closed and m_status says why. True when logged on;
    // m_connected is left to the caller.
    bool LogOnChannel(const std::string& host, int port, const std::string& user, const std::string& password,
                      const std::string& account, bool showReplies);
    // QUIT, and its reply when readReply is set; then closes. A server that closes without a reply
    // ends the session just the same, and no failure is shown.
    void Quit(bool readReply);
    // False, with m_status saying why, for a command that must not be sent (SendRefusal).
    bool CheckSendable(const std::string& command);

    bool DebugFlag() const;

    // Where the subclass shows things: role Command gets the command with its secrets masked, role
    // Reply a reply line, role Failure (shown regardless of the two flags) a failure of the program.
    virtual void Echo(const std::string& line, PaneRole role, bool showInConsole, bool showInBrowser) = 0;
    void ShowFailure(const std::string& text) { Echo(text, PaneRole::Failure, true, true); }
    virtual void DisconnectNow() = 0;
    virtual void OnCommandWritten() {}
    // The channel has been closed because a reply could not be read to its end.
    virtual void OnConnectionLost() {}

    AppSettings* m_owner = nullptr;
    sitekeep::WaitPolicy m_wait;
    FtpChannel m_channel{m_wait};

private:
    // Closes the channel after a failure that leaves the stream out of step: failure goes to the
    // panes, status to m_status, and the owner learns of the loss.
    void Abandon(const std::string& failure, const std::string& status);
    // Abandons with the words that fit a channel failure.
    void Lose(FtpChannel::Status status);
    // One line into m_status; false (and the connection lost) when none could be read.
    bool ReceiveLine();
    // Appends the line in m_status to the reply and echoes it.
    bool KeepLine(bool showInConsole, bool showInBrowser);
    bool ReadGreeting();
    // "AUTH TLS", the handshake and the trust decision; "PBSZ 0" and "PROT P" after the logon.
    bool SecureChannel(const std::string& host, int port);
    bool ProtectData(bool showReplies);
    // Ends a protected logon with a failure line.
    bool RefuseLogon(const std::string& failure);
    // USER, PASS, ACCT as the replies ask for them. True when logged on.
    bool RunLogonSequence(const std::string& user, const std::string& password, const std::string& account,
                          bool showReplies);

    std::function<void()> m_lostHandler;
    sitekeep::tls::CertificateTrust* m_trust = nullptr;
    std::unique_ptr<sitekeep::tls::TlsContext> m_tlsContext;
    std::string m_currentCommand;
    bool m_busy = false;
    bool m_quitting = false;
};
