#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

struct addrinfo;

namespace sitekeep {

// Why every wait of an operation must end at once.
enum class Interruption
{
    None,
    Stopped,  // the operator asked to stop
    OutOfTime // the deadline has passed
};

// How long the network may keep the program waiting, and whom to call while it waits. One policy
// belongs to one connection; its data connections share it.
struct WaitPolicy
{
    std::chrono::milliseconds connectTimeout{30000};
    // A read or write gives up when no byte has moved for this long, and a reply or a data
    // connection when fewer than lowSpeedLimit bytes a second have come for this long (as curl's
    // --speed-limit and --speed-time), so a server that trickles cannot hold a wait forever.
    std::chrono::milliseconds inactivityTimeout{60000};
    std::size_t lowSpeedLimit = 64;
    // No wait lasts past this point, however busy the server keeps it (the CLI's --max-time).
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Called at least every 100 ms while a wait lasts, so a window can repaint. May be empty.
    std::function<void()> observer;
    // When the observer was last called; restarted by each operation.
    mutable std::chrono::steady_clock::time_point lastTick{};
    // Set (by the observer, on the same thread) to abandon the running operation; cleared when the
    // next one starts.
    mutable bool stopRequested = false;

    // Calls the observer when its turn has come.
    void Tick() const;
    Interruption Interrupted() const;
};

enum class WaitResult
{
    Ready,
    TimedOut,
    Failed,
    Stopped,
    OutOfTime,
    CompanionLost // the companion connection was closed or reset by its peer
};

// What a wait ends with while the policy is interrupted (Stopped, OutOfTime); Ready when it is not.
WaitResult InterruptionResult(const WaitPolicy& policy);

// Waits until fd reports one of the poll events or limit has passed, ticking the policy's observer.
// Ends early when the policy is interrupted, and when companion (a data connection's control
// connection; -1 for none) has been closed or reset by its peer.
WaitResult WaitForSocket(int fd, short events, std::chrono::milliseconds limit, const WaitPolicy& policy,
                         int companion = -1);

// Connects a non-blocking TCP socket to host (a name or a numeric address) and port within the
// policy's connect timeout, trying each address the name has. A name is looked up on a thread of
// its own, so the timeout, the deadline and a stop end that wait too (the look-up is abandoned and
// frees its result when it ends). Returns -1 on failure (a port of 0 included); noSocket then tells
// whether not even a socket could be created.
int ConnectTcp(const std::string& host, int port, const WaitPolicy& policy, bool& noSocket);

// The look-up of host names that ConnectTcp uses, getaddrinfo's signature; getaddrinfo unless a
// test puts a slow one in its place. Numeric addresses never go through it.
using NameResolver = int (*)(const char* host, const char* service, const ::addrinfo* hints, ::addrinfo** result);
void SetNameResolver(NameResolver resolver);

// A non-blocking listening socket on the numeric IPv4 address local (the control connection's own
// end, so only the route the server uses reaches it) and a free port, with a backlog of 5. Returns
// -1 on failure.
int ListenTcp(const std::string& local, int& port);

// Accepts the first connection, from whatever address, waiting at most the inactivity timeout and
// not past the end of companion (as WaitForSocket); peer becomes the numeric address it came from.
// Returns the non-blocking socket, or -1.
int AcceptOne(int listener, const WaitPolicy& policy, std::string& peer, int companion = -1);

// The numeric address of either end of a connected socket (an IPv4-mapped IPv6 address as dotted
// IPv4); empty when it cannot be read.
std::string LocalAddress(int fd);
std::string PeerAddress(int fd);

void CloseSocket(int& fd);

} // namespace sitekeep
