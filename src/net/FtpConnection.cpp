#include "net/FtpConnection.h"

#include "net/CommandText.h"
#include "store/AppSettings.h"

namespace {

// The reply code at the start of a line ("230-" gives 230); 0 when it does not start with a digit.
int LeadingCode(const std::string& line)
{
    int code = 0;
    for (size_t i = 0; i < line.size() && i < 9 && line[i] >= '0' && line[i] <= '9'; ++i)
        code = code * 10 + (line[i] - '0');
    return code;
}

} // namespace

FtpConnection::FtpConnection() = default;

FtpConnection::~FtpConnection() = default;

FtpConnection::Operation::Operation(FtpConnection& connection) : m_connection(connection), m_owns(!connection.m_busy)
{
    if (m_owns) {
        m_connection.m_busy = true;
        m_connection.m_wait.lastTick = std::chrono::steady_clock::now();
    }
}

FtpConnection::Operation::~Operation()
{
    if (m_owns)
        m_connection.m_busy = false;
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
    m_status = kNoConnection;
    return false;
}

void FtpConnection::CloseControlChannel()
{
    m_channel.Close();
}

void FtpConnection::Abandon()
{
    m_status = kNetworkError;
    m_channel.Close();
    if (!m_connected)
        return; // a logon in progress fails on its own
    m_connected = false;
    ShowFailure(kConnectionLost);
    OnConnectionLost();
}

bool FtpConnection::ReadReplyLine(bool showInConsole, bool showInBrowser)
{
    FtpChannel::Status status = m_channel.ReadLine(m_status);
    if (status != FtpChannel::Status::Ok) {
        if (status == FtpChannel::Status::TimedOut || status == FtpChannel::Status::TooLong)
            Abandon();
        m_status = kNetworkError;
        return false;
    }
    if (m_status.empty())
        return true;
    m_replyClass = m_status[0] - '0';
    m_reply += m_status;
    m_reply += '\n';
    m_consoleReply += m_status;
    m_consoleReply += '\n';
    if (m_reply.size() > kMaxReply) {
        Abandon();
        return false;
    }
    Echo(m_status, PaneRole::Reply, showInConsole, showInBrowser);
    return true;
}

bool FtpConnection::ReadReply(bool showInConsole, bool showInBrowser)
{
    m_reply.clear();
    m_consoleReply.clear();
    if (!ReadReplyLine(showInConsole, showInBrowser))
        return false;
    if (m_status.size() < 4 || m_status[3] != '-')
        return true;
    // RFC 959: the reply ends with a line that carries the same code followed by a blank. Lines such
    // as '220 x' or '230' inside a '230-' reply belong to the text.
    const int code = LeadingCode(m_status);
    for (;;) {
        if (!ReadReplyLine(showInConsole, showInBrowser))
            return false;
        if (m_status.size() >= 4 && m_status[3] == ' ' && LeadingCode(m_status) == code)
            return true;
    }
}

bool FtpConnection::WriteCommand(const std::string& command)
{
    // Every path to the server passes here, the logon and the transfer commands too.
    if (!CheckSendable(command))
        return false;
    OnCommandWritten();
    m_status = kNetworkError;
    FtpChannel::Status status = m_channel.Write(command + "\r\n");
    if (status == FtpChannel::Status::TimedOut)
        Abandon();
    return status == FtpChannel::Status::Ok;
}

bool FtpConnection::Execute(const std::string& command, bool showInConsole, bool showInBrowser)
{
    if (!command.empty()) {
        if (!CheckSendable(command))
            return false;
        if (showInConsole || showInBrowser)
            Echo(sitekeep::MaskSecrets(command), PaneRole::Command, showInConsole, showInBrowser);
        if (!WriteCommand(command))
            return false;
    }
    return ReadReply(showInConsole, showInBrowser) && m_replyClass == 2;
}

bool FtpConnection::LogOnChannel(const std::string& host, int port, const std::string& user,
                                 const std::string& password, const std::string& account, bool showReplies)
{
    if (!OpenControlChannel(host, port)) {
        // Said whatever made the channel fail: name lookup, refusal or time-out.
        ShowFailure(kConnectTimedOut);
        return false;
    }
    // The greeting: an empty command writes nothing and reads one reply, shown nowhere.
    if (!Execute("", false, false)) {
        ShowFailure(kConnectRefused);
        CloseControlChannel();
        return false;
    }
    if (!RunLogonSequence(user, password, account, showReplies)) {
        CloseControlChannel();
        return false;
    }
    return true;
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

bool FtpConnection::CheckSendable(const std::string& command)
{
    if (const char* refusal = sitekeep::SendRefusal(command)) {
        m_status = refusal;
        return false;
    }
    return true;
}
