#include "net/DataTransfer.h"

#include "net/CommandText.h"
#include "net/PassiveAddress.h"

#include <new>

namespace {

// The failure that ends a transfer as none of the control connection's: a stop or the deadline
// abandons the control connection as well, whose failure then says what happened.
constexpr const char* kInterrupted = "";

// A chunk handler that keeps the received bytes in text, up to the cap.
auto AppendTo(std::string& text, const char* tooLarge)
{
    return [&text, tooLarge](std::string_view chunk) -> const char* {
        if (chunk.size() > DataTransfer::kMaxText - text.size())
            return tooLarge;
        try {
            text.append(chunk);
        } catch (const std::bad_alloc&) {
            return DataTransfer::kFileError;
        }
        return nullptr;
    };
}

const char* ReceiveFailure(FtpChannel::Status status)
{
    return status == FtpChannel::Status::Stopped || status == FtpChannel::Status::OutOfTime
               ? kInterrupted
               : DataTransfer::kNetworkError;
}

} // namespace

DataTransfer::DataTransfer(TransferControl& control, bool showInConsole, bool showInBrowser)
    : m_control(control), m_console(showInConsole), m_browser(showInBrowser), m_data(control.Wait())
{
    m_data.WatchControl(control.Channel());
}

DataTransfer::~DataTransfer()
{
    m_data.Close();
    sitekeep::CloseSocket(m_listener);
}

TransferResult DataTransfer::Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory,
                                      bool asText)
{
    TransferResult result;
    const std::string command = "RETR " + remoteName;
    if (const char* refusal = sitekeep::SendRefusal(command)) {
        result.error = refusal;
        return result;
    }
    // The local file comes next: a file that cannot be written is said before the server is asked.
    if (toFile && !m_file.Create(localDirectory, remoteName, asText)) {
        result.error = kNoLocalFile;
        return result;
    }
    if (!m_control.Connected() || !m_control.Send("TYPE I", m_console, m_browser) || !PrepareAddress(result))
        return result;
    if (!toFile) {
        Transfer(command, AppendTo(result.text, kTextTooLarge), result);
        return result;
    }
    Transfer(
        command, [this](std::string_view chunk) { return m_file.Write(chunk) ? nullptr : kFileError; }, result);
    if (result.ok && !m_file.Commit()) {
        result.ok = false;
        result.error = kFileError;
    }
    return result;
}

TransferResult DataTransfer::List()
{
    TransferResult result;
    if (m_control.Connected() && PrepareAddress(result))
        Transfer("LIST -al", AppendTo(result.text, kListingTooLarge), result);
    return result;
}

bool DataTransfer::PrepareAddress(TransferResult& result)
{
    if (m_control.Passive()) {
        if (!m_control.Send("PASV", m_console, m_browser))
            return false;
        auto endpoint = sitekeep::ParsePassiveReply(m_control.LastLine());
        if (!endpoint)
            return false; // the reply line says what came
        if (endpoint->port == 0) {
            // Nothing can be reached on port 0: no use asking for the transfer.
            result.error = kNetworkError;
            return false;
        }
        m_passiveHost = sitekeep::ChoosePassiveHost(endpoint->host, m_control.PeerAddress());
        m_passivePort = endpoint->port;
        return true;
    }
    result.error = kNetworkError;
    const std::string local = m_control.LocalAddress();
    if (local.empty() || local.find(':') != std::string::npos)
        return false; // PORT can only name an IPv4 address
    int port = 0;
    m_listener = sitekeep::ListenTcp(local, port);
    if (m_listener < 0)
        return false;
    result.error.clear();
    return m_control.Send("PORT " + sitekeep::FormatPortArgument(local, port), m_console, m_browser);
}

bool DataTransfer::AcceptData()
{
    // The first connection is the data connection, from wherever it comes: a site reached through a
    // bouncer sends its data from the real site's address, which is not the control peer. The
    // operator sees where it came from when that differs.
    std::string from;
    int fd = sitekeep::AcceptOne(m_listener, m_control.Wait(), from, m_control.Channel().Socket());
    sitekeep::CloseSocket(m_listener);
    if (fd < 0)
        return false;
    const std::string peer = m_control.PeerAddress();
    if (from != peer)
        m_control.Notice("Data connection from " + from + " (the server is " + peer + ")", m_console, m_browser);
    m_data.Adopt(fd);
    return true;
}

const char* DataTransfer::ProtectData()
{
    const FtpChannel* control = m_control.SecureChannel();
    if (!control)
        return nullptr;
    const FtpChannel::Status status = m_data.StartDataTls(*control);
    if (status == FtpChannel::Status::Ok)
        return nullptr;
    if (status == FtpChannel::Status::Stopped || status == FtpChannel::Status::OutOfTime)
        return kInterrupted;
    m_protectError = "Data connection failed (" +
                     (status == FtpChannel::Status::TimedOut ? std::string("TLS: no answer") : m_data.ErrorText()) +
                     ")";
    m_control.Notice(m_protectError, m_console, m_browser);
    return m_protectError.c_str();
}

bool DataTransfer::Transfer(const std::string& command, const Store& store, TransferResult& result)
{
    if (!m_control.Write(command))
        return false;
    // A data connection that cannot be made fails the transfer, whatever the server then says; its
    // replies are read all the same, so the control connection stays in step.
    const char* failure = nullptr;
    if (m_control.Passive() && m_data.Open(m_passiveHost, m_passivePort) != FtpChannel::OpenResult::Connected)
        failure = kNetworkError;
    result.dataConnectionFailed = failure != nullptr;
    if (!m_control.ReadPreliminary(m_console, m_browser)) {
        if (failure)
            result.error = failure;
        return false;
    }
    if (!failure && !m_control.Passive() && !AcceptData())
        failure = kNetworkError;
    // The server protects its end once it has said that the transfer starts.
    if (!failure)
        failure = ProtectData();
    result.dataConnectionFailed = failure != nullptr;
    // The speed counts from here: the wait for the preliminary reply is not the data's.
    m_data.StartSpeedWindow();
    char buffer[FtpChannel::kBufferSize];
    while (!failure) {
        size_t got = 0;
        const FtpChannel::Status status = m_data.Receive(buffer, sizeof buffer, got);
        if (status != FtpChannel::Status::Ok) {
            failure = ReceiveFailure(status); // a reset is no end of the data
            result.dataConnectionFailed = true;
        } else if (got == 0) {
            break; // the server closed the data connection: the end of the data
        } else {
            failure = store(std::string_view(buffer, got));
        }
    }
    m_data.Close();
    const bool finished = m_control.Send("", m_console, m_browser);
    if (failure) {
        result.error = failure;
        return false;
    }
    result.ok = finished;
    return finished;
}
