#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace sitekeep {

// How long the network may keep the program waiting, and whom to call while it waits. One policy
// belongs to one connection; its data connections share it.
struct WaitPolicy
{
    std::chrono::milliseconds connectTimeout{30000};
    // A read or write gives up when no byte has moved for this long.
    std::chrono::milliseconds inactivityTimeout{60000};
    // Called at least every 100 ms while a wait lasts, so a window can repaint. May be empty.
    std::function<void()> observer;
    // When the observer was last called; restarted by each operation.
    mutable std::chrono::steady_clock::time_point lastTick{};

    // Calls the observer when its turn has come.
    void Tick() const;
};

enum class WaitResult
{
    Ready,
    TimedOut,
    Failed
};

// Waits until fd reports one of the poll events or limit has passed, ticking the policy's observer.
WaitResult WaitForSocket(int fd, short events, std::chrono::milliseconds limit, const WaitPolicy& policy);

// Connects a non-blocking TCP socket to host (a name or a numeric address) and port within the
// policy's connect timeout, trying each address the name has. Returns -1 on failure; noSocket then
// tells whether not even a socket could be created.
int ConnectTcp(const std::string& host, int port, const WaitPolicy& policy, bool& noSocket);

// A non-blocking listening socket on any local IPv4 address and a free port, with a backlog of 5.
// Returns -1 on failure.
int ListenTcp(int& port);

// Accepts the first connection, from whatever address, waiting at most the inactivity timeout; peer
// becomes the numeric address it came from. Returns the non-blocking socket, or -1.
int AcceptOne(int listener, const WaitPolicy& policy, std::string& peer);

// The numeric address of either end of a connected socket (an IPv4-mapped IPv6 address as dotted
// IPv4); empty when it cannot be read.
std::string LocalAddress(int fd);
std::string PeerAddress(int fd);

void CloseSocket(int& fd);

} // namespace sitekeep
