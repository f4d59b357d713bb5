#include "net/FtpConnection.h"

#include "net/CommandText.h"
#include "net/VisibleText.h"
#include "store/AppSettings.h"
#include "tls/CertificateTrust.h"
#include "tls/TlsContext.h"
#include "tls/TlsStream.h"

#include <algorithm>

namespace {

// How many replies a server may send on its own before the next command, and how many "120 Service
// ready in nnn minutes" before its 220; more is no server worth waiting for.
constexpr int kMaxUnsolicited = 16;
constexpr int kMaxGreetings = 16;
constexpr int kMaxBlankLines = 64;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// RFC 959: a reply starts with three digits followed by a blank, "-" or the end of the line.
bool IsReplyStart(const std::string& line)
{
    return line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
           (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

// The start of a line as a failure line quotes it: cut between two characters, controls made visible.
std::string QuoteStart(const std::string& line)
{
    constexpr size_t kShown = 40;
    size_t n = std::min(line.size(), kShown);
    while (n > 0 && n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80)
        --n;
    return "\"" + sitekeep::VisibleText(std::string_view(line).substr(0, n), sitekeep::LineFeeds::Escape) +
           (n < line.size() ? "...\"" : "\"");
}

} // namespace

FtpConnection::FtpConnection() = default;

FtpConnection::~FtpConnection() = default;

FtpConnection::Operation::Operation(FtpConnection& connection) : m_connection(connection), m_owns(!connection.m_busy)
{
    if (m_owns) {
        m_connection.m_busy = true;
        m_connection.m_wait.lastTick = std::chrono::steady_clock::now();
        m_connection.m_wait.stopRequested = false;
    }
}

FtpConnection::Operation::~Operation()
{
    if (m_owns) {
        m_connection.m_busy = false;
        m_connection.m_currentCommand.clear();
    }
}

void FtpConnection::Disconnect()
{
    Operation operation(*this);
    if (operation)
        DisconnectNow();
}

void FtpConnection::SetWaitObserver(std::function<void()> observer)
{
    m_wait.observer = std::move(observer);
}

void FtpConnection::SetTimeouts(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds inactivityTimeout)
{
    m_wait.connectTimeout = connectTimeout;
    m_wait.inactivityTimeout = inactivityTimeout;
}

void FtpConnection::RequestStop()
{
    if (m_busy)
        m_wait.stopRequested = true;
}

bool FtpConnection::PollIdle()
{
    Operation operation(*this);
    if (!operation || !m_connected)
        return m_connected;
    return ReadUnsolicited(false);
}

bool FtpConnection::DebugFlag() const
{
    return m_owner && m_owner->debug;
}

bool FtpConnection::OpenControlChannel(const std::string& host, int port)
{
    m_status = kNoSocket;
    switch (m_channel.Open(host, port)) {
    case FtpChannel::OpenResult::Connected:
        return true;
    case FtpChannel::OpenResult::NoSocket:
        return false;
    case FtpChannel::OpenResult::NoConnection:
        break;
    }
    switch (m_wait.Interrupted()) {
    case sitekeep::Interruption::Stopped:
        m_status = kStopped;
        break;
    case sitekeep::Interruption::OutOfTime:
        m_status = kOutOfTime;
        break;
    case sitekeep::Interruption::None:
        m_status = kNoConnection;
        break;
    }
    return false;
}

void FtpConnection::CloseControlChannel()
{
    m_channel.Close();
}

void FtpConnection::Abandon(const std::string& failure, const std::string& status)
{
    const bool wasConnected = m_connected;
    m_channel.Close();
    m_connected = false;
    m_status = status;
    if (m_quitting)
        return; // the session was ending anyway
    ShowFailure(failure);
    if (!wasConnected)
        return; // a logon in progress fails on its own
    OnConnectionLost();
    if (m_lostHandler)
        m_lostHandler();
}

void FtpConnection::Lose(FtpChannel::Status status)
{
    switch (status) {
    case FtpChannel::Status::Ok:
        break;
    case FtpChannel::Status::Closed:
        Abandon(kClosedByServer, kClosedByServer);
        break;
    case FtpChannel::Status::Failed: {
        const std::string reason = "Connection lost (" + m_channel.ErrorText() + ")";
        Abandon(reason, reason);
        break;
    }
    case FtpChannel::Status::TimedOut:
    case FtpChannel::Status::TooLong:
        Abandon(kConnectionLost, kNetworkError);
        break;
    case FtpChannel::Status::TooSlow:
        Abandon(kTooSlow, kNetworkError);
        break;
    case FtpChannel::Status::Stopped:
        Abandon(kStopped, kStopped);
        break;
    case FtpChannel::Status::OutOfTime:
        Abandon(kOutOfTime, kOutOfTime);
        break;
    }
}

bool FtpConnection::ReceiveLine()
{
    const FtpChannel::Status status = m_channel.ReadLine(m_status);
    if (status == FtpChannel::Status::Ok)
        return true;
    Lose(status);
    return false;
}

bool FtpConnection::KeepLine(bool showInConsole, bool showInBrowser)
{
    m_reply += m_status;
    m_reply += '\n';
    if (m_reply.size() > kMaxReply) {
        Abandon(kConnectionLost, kNetworkError);
        return false;
    }
    Echo(m_status, PaneRole::Reply, showInConsole, showInBrowser);
    return true;
}

bool FtpConnection::ReadReplyLine(bool showInConsole, bool showInBrowser)
{
    if (!ReceiveLine())
        return false;
    return m_status.empty() || KeepLine(showInConsole, showInBrowser);
}

bool FtpConnection::ReadReply(bool showInConsole, bool showInBrowser)
{
    const bool read = ReadReplyLines(showInConsole, showInBrowser);
    // The console's copy is taken once, however the reading ended: a 200,000-line reply is one copy,
    // not a second append for every line.
    m_consoleReply = m_reply;
    return read;
}

bool FtpConnection::ReadReplyLines(bool showInConsole, bool showInBrowser)
{
    m_reply.clear();
    m_replyClass = 0;
    m_channel.StartSpeedWindow();
    if (!ReceiveLine())
        return false;
    // Some servers end a reply with one CR LF too many. A blank line between replies carries nothing;
    // a longer run of them than such a slip makes counts as text that is no reply.
    for (int blank = 0; m_status.empty() && blank < kMaxBlankLines; ++blank) {
        if (!ReceiveLine())
            return false;
    }
    // Whatever follows a line that is no reply cannot be trusted to be in step with the commands.
    if (!IsReplyStart(m_status)) {
        const std::string quoted = QuoteStart(m_status);
        Abandon("Connection closed (not an FTP reply: " + quoted + ")", "Not an FTP reply: " + quoted);
        return false;
    }
    if (!KeepLine(showInConsole, showInBrowser))
        return false;
    // RFC 959: a "-" after the code opens a multi-line reply, which ends with a line that carries the
    // same code followed by a blank. Lines such as '220 x', '230' or 'You are user 3' inside a '230-'
    // reply belong to the text.
    if (m_status.size() > 3 && m_status[3] == '-') {
        const std::string code = m_status.substr(0, 3);
        do {
            if (!ReadReplyLine(showInConsole, showInBrowser))
                return false;
        } while (m_status.size() < 4 || m_status[3] != ' ' || m_status.compare(0, 3, code) != 0);
    }
    m_replyClass = m_status[0] - '0';
    return true;
}

bool FtpConnection::WriteCommand(const std::string& command)
{
    FtpChannel::Status failed = FtpChannel::Status::Ok;
    if (WriteCommandKeepingReplies(command, failed))
        return true;
    if (failed != FtpChannel::Status::Ok)
        Lose(failed);
    return false;
}

bool FtpConnection::WriteCommandKeepingReplies(const std::string& command, FtpChannel::Status& failed)
{
    failed = FtpChannel::Status::Ok;
    // Every path to the server passes here, the logon and the transfer commands too.
    if (!CheckSendable(command))
        return false;
    OnCommandWritten();
    m_currentCommand = sitekeep::MaskSecrets(command);
    m_status = kNetworkError;
    failed = m_channel.Write(command + "\r\n");
    return failed == FtpChannel::Status::Ok;
}

bool FtpConnection::AwaitReply()
{
    const FtpChannel::Status status = m_channel.AwaitInput();
    if (status == FtpChannel::Status::TimedOut)
        return false;
    if (status != FtpChannel::Status::Ok)
        Lose(status);
    return true;
}

bool FtpConnection::ReadUnsolicited(bool showInBrowser)
{
    for (int replies = 0;; ++replies) {
        // Blank lines after the last reply are no reply, and nothing more need come after them.
        m_channel.SkipArrivedBlankLines(kMaxBlankLines);
        if (!m_channel.HasInput())
            return true;
        if (replies == kMaxUnsolicited) {
            Abandon("Connection closed (the server sends replies that no command asked for)", kNetworkError);
            return false;
        }
        // Shown in the console at least, since no caller asked for it and it often says why the
        // server is about to close.
        if (!ReadReply(true, showInBrowser))
            return false;
    }
}

bool FtpConnection::Execute(const std::string& command, bool showInConsole, bool showInBrowser)
{
    m_dataConnectionFailed = false;
    if (!command.empty()) {
        if (!CheckSendable(command) || !ReadUnsolicited(showInBrowser))
            return false;
        // Shown once written: a command that never left is not shown as if it had.
        if (!WriteCommand(command))
            return false;
        if (showInConsole || showInBrowser)
            Echo(m_currentCommand, PaneRole::Command, showInConsole, showInBrowser);
    }
    return ReadReply(showInConsole, showInBrowser) && m_replyClass == 2;
}

bool FtpConnection::LogOnChannel(const std::string& host, int port, const std::string& user,
                                 const std::string& password, const std::string& account, bool showReplies)
{
    // A site record with a line break would send a second command of its own.
    const std::pair<const char*, std::string> fields[] = {{"user", user}, {"password", password}, {"account", account}};
    for (const auto& [what, value] : fields) {
        if (sitekeep::SendRefusal("USER " + value)) {
            m_status = std::string("Not connected: the ") + what + " contains " +
                       (value.find('\0') != std::string::npos ? "a zero byte" : "a line break");
            ShowFailure(m_status);
            return false;
        }
    }
    if (!OpenControlChannel(host, port)) {
        // Said whatever made the channel fail: name lookup, refusal or time-out; a stop says so.
        ShowFailure(m_wait.Interrupted() == sitekeep::Interruption::None ? kConnectTimedOut : m_status);
        return false;
    }
    const bool secure = m_security == sitekeep::Security::ExplicitTls;
    if (!ReadGreeting() || (secure && !SecureChannel(host, port)) ||
        !RunLogonSequence(user, password, account, showReplies) || (secure && !ProtectData(showReplies))) {
        CloseControlChannel();
        return false;
    }
    return true;
}

bool FtpConnection::RefuseLogon(const std::string& failure)
{
    m_status = failure;
    ShowFailure(failure);
    return false;
}

bool FtpConnection::SecureChannel(const std::string& host, int port)
{
    // Made first: loading the system's CA store takes a while, and the server's go-ahead should find
    // the client ready to start the handshake.
    if (!m_tlsContext)
        m_tlsContext = std::make_unique<sitekeep::tls::TlsContext>();
    // Never a plain logon instead: a server that cannot do TLS ends the logon here.
    if (!WriteCommand("AUTH TLS") || !ReadReply(true, false))
        return false;
    if (m_replyClass != 2)
        return RefuseLogon(std::string(kAuthRefused) + " (" + m_status + ")");
    switch (m_channel.StartTls(*m_tlsContext, host)) {
    case FtpChannel::Status::Ok:
        break;
    case FtpChannel::Status::Stopped:
        return RefuseLogon(kStopped);
    case FtpChannel::Status::OutOfTime:
        return RefuseLogon(kOutOfTime);
    case FtpChannel::Status::TimedOut:
        return RefuseLogon("Connection failed (TLS: the server did not answer the handshake)");
    default:
        return RefuseLogon("Connection failed (" + m_channel.ErrorText() + ")");
    }
    const sitekeep::tls::TlsStream& tls = *m_channel.Tls();
    const std::string endpoint = sitekeep::tls::Endpoint(host, port);
    std::string refusal;
    std::string notice;
    if (m_trust) {
        if (!m_trust->Accept(endpoint, tls.PeerCertificate(), tls.VerifiedByCa(), refusal, notice))
            return RefuseLogon(refusal);
        if (!notice.empty())
            Echo(notice, PaneRole::Reply, true, false);
    } else if (!tls.VerifiedByCa()) {
        return RefuseLogon("Not connected: the server's certificate is not trusted (SHA-256 " +
                           tls.PeerCertificate().fingerprint + ")");
    }
    return true;
}

bool FtpConnection::ProtectData(bool showReplies)
{
    // RFC 4217: PBSZ 0 before PROT P; every data connection is then protected.
    for (const char* command : {"PBSZ 0", "PROT P"}) {
        if (!WriteCommand(command) || !ReadReply(showReplies, false))
            return false;
        if (m_replyClass != 2)
            return RefuseLogon(std::string(kProtRefused) + " (" + m_status + ")");
    }
    return true;
}

bool FtpConnection::ReadGreeting()
{
    // The greeting is shown nowhere. "120 Service ready in nnn minutes" comes before the 220 of a
    // server that is not ready yet.
    std::string notReady;
    for (int replies = 0; replies < kMaxGreetings && ReadReply(false, false); ++replies) {
        if (m_replyClass == 2)
            return true;
        if (m_replyClass != 1) {
            notReady.clear(); // the server's last word is a refusal
            break;
        }
        notReady = m_status;
    }
    if (notReady.empty()) {
        ShowFailure(kConnectRefused);
        return false;
    }
    m_status = notReady;
    ShowFailure("Connection failed (Server not ready: " + notReady + ")");
    return false;
}

bool FtpConnection::RunLogonSequence(const std::string& user, const std::string& password, const std::string& account,
                                     bool showReplies)
{
    // Step 0 USER, step 1 PASS, step 2 ACCT: 2xx logs on, 3xx asks for the next step, and a 3xx after
    // ACCT has nowhere to go.
    const std::string commands[3] = {"USER " + user, "PASS " + password, "ACCT " + account};
    for (const std::string& command : commands) {
        if (!WriteCommand(command) || !ReadReply(showReplies, false))
            return false;
        if (m_replyClass == 2)
            return true;
        if (m_replyClass != 3)
            return false;
    }
    m_status = kNoSocket;
    ShowFailure(kNoSocket);
    return false;
}

void FtpConnection::Quit(bool readReply)
{
    m_quitting = true;
    if (WriteCommand("QUIT") && readReply)
        ReadReply(true, true);
    m_quitting = false;
    CloseControlChannel();
    m_connected = false;
}

bool FtpConnection::CheckSendable(const std::string& command)
{
    if (const char* refusal = sitekeep::SendRefusal(command)) {
        m_status = refusal;
        return false;
    }
    return true;
}
