/*
 * Forwards one loopback client at a time to a target port. Client bytes pass through whole, while
 * the server's bytes go back in pieces of at most pieceSize with short pauses between them. The
 * constructor binds a free loopback port and starts the thread. Run accepts connections and Relay
 * pumps each one until either side ends or m_stop is set, which the destructor does before
 * joining.
 */
#include "support/SplittingRelay.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sitekeep::test {

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; any error
        // or zero-byte send returns false.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SplittingRelay::SplittingRelay(int targetPort, size_t pieceSize) : m_targetPort(targetPort), m_pieceSize(pieceSize)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // On any failure the port is not set and no thread starts.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

SplittingRelay::~SplittingRelay()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void SplittingRelay::Run()
{
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // The 50 ms poll lets the loop see m_stop soon after the destructor sets it.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            // Connections are served one after another; a second client waits in the listen
            // backlog until Relay returns.
            Relay(client);
            ::close(client);
        }
    }
}

void SplittingRelay::Relay(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(m_targetPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (server >= 0)
            ::close(server);
        return;
    }
    int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char buffer[16384];
    while (!m_stop) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 50) <= 0)
            continue;
        if (p[0].revents) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0 || !SendAll(server, buffer, static_cast<size_t>(n)))
                break;
        }
        if (p[1].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            // With n of 10 and pieceSize 4, the pieces are 4, 4 and 2 bytes, with 300 µs after
            // each.
            for (size_t at = 0; at < static_cast<size_t>(n); at += m_pieceSize) {
                const size_t piece = std::min(m_pieceSize, static_cast<size_t>(n) - at);
                if (!SendAll(client, buffer + at, piece))
                    break;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        }
    }
    ::close(server);
}

} // namespace sitekeep::test
