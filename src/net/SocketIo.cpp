/*
 * Non-blocking TCP helpers whose waits all go through WaitForSocket. It polls in slices of at most
 * kTick so the policy's observer gets called, and it ends early on a stop, on the overall deadline
 * or when a companion connection closes. ConnectTcp first resolves the host: inline for numeric
 * text, otherwise on a detached thread that shares a Lookup with the waiting side. It then tries
 * each address with ConnectOne until one connects or time runs out. ListenTcp and AcceptOne serve
 * the active direction, and AddressText turns socket addresses into the numeric text other code
 * compares.
 */
#include "net/SocketIo.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace sitekeep {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The observer runs somewhat more often than promised, so that time spent between waits does not
// stretch the gap past 100 ms.
constexpr milliseconds kTick{50};

bool MakeNonBlocking(int fd)
{
    // Keeps the existing status flags and adds O_NONBLOCK; a failure of either fcntl call gives
    // false.
    int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string AddressText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        if (::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text))
            return text;
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        // Mapped addresses are written as dotted IPv4 from their last four bytes, so a dual-stack
        // peer reads as the same text an IPv4 socket would give.
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
            if (::inet_ntop(AF_INET, &v6->sin6_addr.s6_addr[12], text, sizeof text))
                return text;
        } else if (::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) {
            return text;
        }
    }
    // Any other family, or a failed inet_ntop, gives empty text.
    return {};
}

// One connect attempt on a fresh socket, bounded by the deadline.
int ConnectOne(const addrinfo& ai, Clock::time_point deadline, const WaitPolicy& policy, bool& noSocket)
{
    int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0 || !MakeNonBlocking(fd)) {
        // CloseSocket ignores a negative fd, so a failed socket() and a failed fcntl share this
        // path.
        CloseSocket(fd);
        noSocket = true;
        return -1;
    }
    noSocket = false;
    // A non-blocking connect can still complete at once, for example to a local address.
    if (::connect(fd, ai.ai_addr, ai.ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        CloseSocket(fd);
        return -1;
    }
    // left may already be zero or negative; WaitForSocket then returns TimedOut unless the policy
    // is interrupted.
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    int error = 0;
    socklen_t length = sizeof error;
    // Writability only says the attempt has ended; SO_ERROR tells whether it succeeded, for
    // example ECONNREFUSED when it did not.
    if (WaitForSocket(fd, POLLOUT, left, policy) != WaitResult::Ready ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        CloseSocket(fd);
        return -1;
    }
    return fd;
}

// Atomic because a test may replace it while a look-up thread starts; each look-up loads it once.
std::atomic<NameResolver> g_resolver{&::getaddrinfo};

// One name look-up, shared by the thread that runs it and the wait that may abandon it.
struct Lookup
{
    std::mutex mutex;
    std::condition_variable done;
    // finished and abandoned are touched only under mutex; whichever side arrives second decides
    // who frees the address list.
    bool finished = false;
    bool abandoned = false;
    addrinfo* list = nullptr;
};

addrinfo* Resolve(const std::string& host, const std::string& service, const WaitPolicy& policy,
                  Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With both flags, getaddrinfo refuses anything that would need a look-up, so this call
    // returns at once.
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    addrinfo* list = nullptr;
    // A numeric address, the usual case, needs no look-up and no thread.
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) == 0)
        return list;
    hints.ai_flags = AI_NUMERICSERV;
    // getaddrinfo cannot be bounded, so it runs on a thread that the wait may leave behind.
    auto lookup = std::make_shared<Lookup>();
    try {
        // The thread holds its own reference to lookup and copies of host, service and hints, so
        // it reads nothing on this function's stack. The resolver is loaded now, so a later
        // SetNameResolver does not affect a running look-up.
        std::thread([lookup, host, service, hints, resolve = g_resolver.load()] {
            addrinfo* result = nullptr;
            const bool found = resolve(host.c_str(), service.c_str(), &hints, &result) == 0;
            std::lock_guard lock(lookup->mutex);
            if (lookup->abandoned) {
                if (found)
                    ::freeaddrinfo(result);
                return;
            }
            lookup->list = found ? result : nullptr;
            lookup->finished = true;
            lookup->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        // A thread that cannot be started counts as a failed look-up.
        return nullptr;
    }
    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        // The lock is released around Tick so the look-up thread can publish its result while the
        // observer runs.
        lock.unlock();
        policy.Tick(); // the observer may ask to stop
        const bool giveUp = policy.Interrupted() != Interruption::None || Clock::now() >= deadline;
        lock.lock();
        // Checked again after relocking: a result published while the lock was free must be taken
        // here, because the thread has already returned and will not free it.
        if (lookup->finished)
            break;
        if (giveUp) {
            // From here on, the thread frees its own result when it ends.
            lookup->abandoned = true;
            return nullptr;
        }
        // Wakes on notify_one or after kTick, so Tick and the give-up test run about every 50 ms.
        lookup->done.wait_for(lock, kTick);
    }
    return lookup->list;
}

} // namespace

void SetNameResolver(NameResolver resolver)
{
    // A null resolver restores getaddrinfo.
    g_resolver = resolver ? resolver : &::getaddrinfo;
}

void WaitPolicy::Tick() const
{
    auto now = Clock::now();
    // Calls closer together than kTick are dropped, so callers may tick on every pass of their
    // loop.
    if (now - lastTick < kTick)
        return;
    lastTick = now;
    if (observer)
        observer();
}

Interruption WaitPolicy::Interrupted() const
{
    if (stopRequested)
        return Interruption::Stopped;
    // max() means no deadline, so the clock is not compared.
    if (deadline != Clock::time_point::max() && Clock::now() >= deadline)
        return Interruption::OutOfTime;
    return Interruption::None;
}

WaitResult InterruptionResult(const WaitPolicy& policy)
{
    switch (policy.Interrupted()) {
    case Interruption::Stopped:
        return WaitResult::Stopped;
    case Interruption::OutOfTime:
        return WaitResult::OutOfTime;
    case Interruption::None:
        break;
    }
    return WaitResult::Ready;
}

WaitResult WaitForSocket(int fd, short events, milliseconds limit, const WaitPolicy& policy, int companion)
{
    // The limit is turned into a deadline once; each pass then waits for the rest of it or kTick,
    // whichever is shorter.
    const auto deadline = Clock::now() + limit;
    for (;;) {
        policy.Tick();
        // The policy is checked before the limit, so a stop or the overall deadline is reported in
        // place of TimedOut.
        if (WaitResult interrupted = InterruptionResult(policy); interrupted != WaitResult::Ready)
            return interrupted;
        auto now = Clock::now();
        if (now >= deadline)
            return WaitResult::TimedOut;
        auto slice = std::min(std::chrono::duration_cast<milliseconds>(deadline - now), kTick);
        pollfd p[2] = {{fd, events, 0}, {companion, POLLRDHUP, 0}};
        // The timeout is at least 1 ms, so a remainder under a millisecond does not become a zero
        // timeout that spins. With no companion, only the first entry is polled.
        int n = ::poll(p, companion >= 0 ? 2 : 1, static_cast<int>(std::max<milliseconds::rep>(slice.count(), 1)));
        // A signal only restarts the pass.
        if (n < 0 && errno != EINTR)
            return WaitResult::Failed;
        // The companion is checked before fd, so a closed control connection ends the wait even
        // when fd is ready as well.
        if (companion >= 0 && (p[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
            return WaitResult::CompanionLost;
        if (n > 0) {
            // An error or hang-up is "ready" too: the read or write that follows reports it.
            return WaitResult::Ready;
        }
    }
}

int ConnectTcp(const std::string& host, int port, const WaitPolicy& policy, bool& noSocket)
{
    noSocket = false;
    // noSocket stays false for a refused port.
    if (port <= 0 || port > 65535)
        return -1;
    // One deadline covers the look-up and all connect attempts together.
    auto deadline = Clock::now() + policy.connectTimeout;
    addrinfo* list = Resolve(host, std::to_string(port), policy, deadline);
    if (!list)
        return -1;
    int fd = -1;
    // Stops at the first connected socket, at the deadline or on interruption. noSocket keeps the
    // value from the last attempt made, and stays false if no attempt was made.
    for (addrinfo* ai = list; ai && fd < 0 && Clock::now() < deadline && policy.Interrupted() == Interruption::None;
         ai = ai->ai_next)
        fd = ConnectOne(*ai, deadline, policy, noSocket);
    ::freeaddrinfo(list);
    if (fd >= 0) {
        int one = 1;
        // Commands are single small writes that wait for a reply; Nagle would only delay them.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

int ListenTcp(const std::string& local, int& port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Only IPv4 text is accepted. The port stays 0 so that bind picks a free one, which
    // getsockname reads back.
    if (::inet_pton(AF_INET, local.c_str(), &address.sin_addr) != 1)
        return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    socklen_t length = sizeof address;
    if (!MakeNonBlocking(fd) || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 5) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseSocket(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

int AcceptOne(int listener, const WaitPolicy& policy, std::string& peer, int companion)
{
    // Set before the loop, so retries after a spurious wake do not extend it.
    auto deadline = Clock::now() + policy.inactivityTimeout;
    for (;;) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || WaitForSocket(listener, POLLIN, left, policy, companion) != WaitResult::Ready)
            return -1;
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // Readiness can be spurious, or the client may have reset the connection before
            // accept; in both cases the loop waits again.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                continue;
            return -1;
        }
        peer = PeerAddress(fd);
        return fd;
    }
}

std::string LocalAddress(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return AddressText(address);
}

std::string PeerAddress(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return AddressText(address);
}

void CloseSocket(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Setting fd to -1 makes a second call do nothing.
    fd = -1;
}

} // namespace sitekeep
