#include "net/DataTransfer.h"

#include "net/PassiveAddress.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace sitekeep {

std::string LocalFilePath(const std::string& localDirectory, const std::string& remoteName)
{
    const size_t slash = remoteName.rfind('/');
    const std::string name = slash == std::string::npos ? remoteName : remoteName.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
        return {};
    return localDirectory + name;
}

} // namespace sitekeep

namespace {

// A chunk handler that keeps the received bytes in text; running out of memory ends the transfer.
auto AppendTo(std::string& text)
{
    return [&text](std::string_view chunk) {
        try {
            text.append(chunk);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    };
}

} // namespace

DataTransfer::DataTransfer(TransferControl& control, bool showInConsole, bool showInBrowser)
    : m_control(control), m_console(showInConsole), m_browser(showInBrowser), m_data(control.Wait())
{
}

DataTransfer::~DataTransfer()
{
    m_data.Close();
    sitekeep::CloseSocket(m_listener);
    if (m_file >= 0)
        ::close(m_file);
}

TransferResult DataTransfer::Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory)
{
    TransferResult result;
    // The local file comes first: it exists, empty, even when the server then refuses the download.
    if (toFile) {
        const std::string path = sitekeep::LocalFilePath(localDirectory, remoteName);
        if (!path.empty())
            m_file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_file < 0) {
            result.error = kNoLocalFile;
            return result;
        }
    }
    if (!m_control.Connected() || !m_control.Send("TYPE I", m_console, m_browser) || !PrepareAddress(result))
        return result;
    if (toFile)
        Transfer(
            "RETR " + remoteName, [this](std::string_view chunk) { return WriteToFile(chunk); }, result);
    else
        Transfer("RETR " + remoteName, AppendTo(result.text), result);
    return result;
}

TransferResult DataTransfer::List()
{
    TransferResult result;
    if (m_control.Connected() && PrepareAddress(result))
        Transfer("LIST -al", AppendTo(result.text), result);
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
        m_passiveHost = sitekeep::ChoosePassiveHost(endpoint->host, m_control.PeerAddress());
        m_passivePort = endpoint->port;
        return true;
    }
    result.error = kNetworkError;
    const std::string local = m_control.LocalAddress();
    if (local.empty() || local.find(':') != std::string::npos)
        return false; // PORT can only name an IPv4 address
    int port = 0;
    m_listener = sitekeep::ListenTcp(port);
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
    int fd = sitekeep::AcceptOne(m_listener, m_control.Wait(), from);
    sitekeep::CloseSocket(m_listener);
    if (fd < 0)
        return false;
    const std::string peer = m_control.PeerAddress();
    if (from != peer)
        m_control.Notice("Data connection from " + from + " (the server is " + peer + ")", m_console, m_browser);
    m_data.Adopt(fd);
    return true;
}

bool DataTransfer::Transfer(const std::string& command, const Store& store, TransferResult& result)
{
    if (!m_control.Write(command))
        return false;
    if (m_control.Passive()) {
        // Not checked here: a data connection that did not open shows up as no data, and the
        // server's replies say why.
        m_data.Open(m_passiveHost, m_passivePort);
    }
    if (!m_control.ReadPreliminary(m_console, m_browser))
        return false;

    const char* failure = nullptr;
    if (!m_control.Passive() && !AcceptData())
        failure = kNetworkError;
    char buffer[FtpChannel::kBufferSize];
    while (!failure) {
        size_t got = 0;
        FtpChannel::Status status = m_data.Receive(buffer, sizeof buffer, got);
        if (status == FtpChannel::Status::TimedOut)
            failure = kNetworkError;
        if (status != FtpChannel::Status::Ok || got == 0)
            break; // the end of the data, or a receive error: the final reply tells
        // The data is taken as text: a zero byte ends its chunk.
        if (!store(std::string_view(buffer, ::strnlen(buffer, got))))
            failure = kFileError;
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
bool DataTransfer::WriteToFile(std::string_view chunk)
{
    std::string text;
    text.reserve(chunk.size() * 2);
    for (char c : chunk) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    std::string_view rest(text);
    while (!rest.empty()) {
        ssize_t n = ::write(m_file, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        rest.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
