#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace sitekeep::test {

// A TCP relay on 127.0.0.1 (a free port) in front of a server on 127.0.0.1:targetPort: what the server
// sends reaches the client in pieces of pieceSize bytes with a pause between them, so that every TLS
// record and reply line arrives split. Relays one client connection after another until destroyed.
class SplittingRelay
{
public:
    SplittingRelay(int targetPort, size_t pieceSize);
    ~SplittingRelay();
    SplittingRelay(const SplittingRelay&) = delete;
    SplittingRelay& operator=(const SplittingRelay&) = delete;

    int Port() const { return m_port; }

private:
    void Run();
    void Relay(int client);

    int m_targetPort;
    size_t m_pieceSize;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sitekeep::test
