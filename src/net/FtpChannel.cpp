#include "net/FtpChannel.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

using sitekeep::WaitResult;

FtpChannel::FtpChannel(const sitekeep::WaitPolicy& wait) : m_wait(wait) {}

FtpChannel::~FtpChannel()
{
    Close();
}

FtpChannel::OpenResult FtpChannel::Open(const std::string& host, int port)
{
    Close();
    bool noSocket = false;
    m_fd = sitekeep::ConnectTcp(host, port, m_wait, noSocket);
    if (m_fd >= 0)
        return OpenResult::Connected;
    return noSocket ? OpenResult::NoSocket : OpenResult::NoConnection;
}

void FtpChannel::Adopt(int fd)
{
    Close();
    m_fd = fd;
}

void FtpChannel::Close()
{
    sitekeep::CloseSocket(m_fd);
    m_begin = m_end = 0;
}

FtpChannel::Status FtpChannel::WaitFor(short events)
{
    switch (sitekeep::WaitForSocket(m_fd, events, m_wait.inactivityTimeout, m_wait)) {
    case WaitResult::Ready:
        return Status::Ok;
    case WaitResult::TimedOut:
        return Status::TimedOut;
    case WaitResult::Failed:
        break;
    }
    return Status::Failed;
}

FtpChannel::Status FtpChannel::Receive(char* buffer, size_t size, size_t& got)
{
    got = 0;
    if (m_fd < 0)
        return Status::Failed;
    for (;;) {
        ssize_t n = ::recv(m_fd, buffer, size, 0);
        if (n >= 0) {
            got = static_cast<size_t>(n);
            m_wait.Tick();
            return Status::Ok;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Status::Failed;
        if (Status s = WaitFor(POLLIN); s != Status::Ok)
            return s;
    }
}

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

FtpChannel::Status FtpChannel::Write(std::string_view bytes)
{
    if (m_fd < 0)
        return Status::Failed;
    while (!bytes.empty()) {
        ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Status::Failed;
        if (Status s = WaitFor(POLLOUT); s != Status::Ok)
            return s;
    }
    return Status::Ok;
}

std::string FtpChannel::LocalAddress() const
{
    return m_fd >= 0 ? sitekeep::LocalAddress(m_fd) : std::string();
}

std::string FtpChannel::PeerAddress() const
{
    return m_fd >= 0 ? sitekeep::PeerAddress(m_fd) : std::string();
}
