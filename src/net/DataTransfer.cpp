#include "net/DataTransfer.h"

#include "net/FtpControl.h"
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

DataTransfer::DataTransfer(FtpControl& control, bool showInConsole, bool showInBrowser)
    : m_control(control), m_console(showInConsole), m_browser(showInBrowser), m_data(control.m_wait)
{
}

DataTransfer::~DataTransfer()
{
    m_data.Close();
    sitekeep::CloseSocket(m_listener);
    if (m_file >= 0)
        ::close(m_file);
}

bool DataTransfer::Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory)
{
    FtpControl& control = m_control;
    control.m_fileText.clear();
    // The local file comes first: it exists, empty, even when the server then refuses the download.
    if (toFile) {
        const std::string path = sitekeep::LocalFilePath(localDirectory, remoteName);
        if (!path.empty())
            m_file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_file < 0) {
            control.m_status = FtpControl::kNoLocalFile;
            return false;
        }
    }
    if (!control.m_connected || !control.Send("TYPE I", m_console, m_browser, false) || !PrepareAddress())
        return false;
    if (toFile)
        return Transfer("RETR " + remoteName, [this](std::string_view chunk) { return WriteToFile(chunk); });
    return Transfer("RETR " + remoteName, AppendTo(control.m_fileText));
}

bool DataTransfer::List()
{
    FtpControl& control = m_control;
    control.m_listing.clear();
    if (!control.m_connected || !PrepareAddress())
        return false;
    return Transfer("LIST -al", AppendTo(control.m_listing));
}

bool DataTransfer::PrepareAddress()
{
    FtpControl& control = m_control;
    if (control.m_passive) {
        if (!control.Send("PASV", m_console, m_browser, false))
            return false;
        auto endpoint = sitekeep::ParsePassiveReply(control.m_status);
        if (!endpoint)
            return false; // m_status keeps the reply line
        m_passiveHost = sitekeep::ChoosePassiveHost(endpoint->host, control.m_channel.PeerAddress());
        m_passivePort = endpoint->port;
        return true;
    }
    control.m_status = FtpConnection::kNetworkError;
    const std::string local = control.m_channel.LocalAddress();
    if (local.empty() || local.find(':') != std::string::npos)
        return false; // PORT can only name an IPv4 address
    int port = 0;
    m_listener = sitekeep::ListenTcp(port);
    if (m_listener < 0)
        return false;
    return control.Send("PORT " + sitekeep::FormatPortArgument(local, port), m_console, m_browser, false);
}

bool DataTransfer::Transfer(const std::string& command, const Store& store)
{
    FtpControl& control = m_control;
    if (!control.WriteCommand(command))
        return false;
    if (control.m_passive) {
        // Not checked here: a data connection that did not open shows up as no data, and the
        // server's replies say why.
        m_data.Open(m_passiveHost, m_passivePort);
    }
    if (!control.ReadReply(m_console, m_browser) || control.m_replyClass != 1)
        return false;

    const char* failure = nullptr;
    if (!control.m_passive) {
        // Only the server may connect, and only for as long as a read may wait.
        int fd = sitekeep::AcceptFrom(m_listener, control.m_channel.PeerAddress(), control.m_wait);
        sitekeep::CloseSocket(m_listener);
        if (fd < 0)
            failure = FtpConnection::kNetworkError;
        else
            m_data.Adopt(fd);
    }
    char buffer[FtpChannel::kBufferSize];
    while (!failure) {
        size_t got = 0;
        FtpChannel::Status status = m_data.Receive(buffer, sizeof buffer, got);
        if (status == FtpChannel::Status::TimedOut)
            failure = FtpConnection::kNetworkError;
        if (status != FtpChannel::Status::Ok || got == 0)
            break; // the end of the data, or a receive error: the final reply tells
        // The data is taken as text: a zero byte ends its chunk.
        if (!store(std::string_view(buffer, ::strnlen(buffer, got))))
            failure = FtpControl::kFileError;
    }
    m_data.Close();
    const bool finished = control.Send("", m_console, m_browser, false);
    if (failure) {
        control.m_status = failure;
        return false;
    }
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
