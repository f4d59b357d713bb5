#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace sitekeep::test {

// A test server run as a child process (no shell) that prints the port it listens on as the first line
// of its standard output (the number alone, or after a word: "PORT 2121"). The constructor waits for that line, at most
// startTimeoutMs; the destructor terminates the server. Port() is 0 when the server could not be started.
class ServerProcess
{
public:
    explicit ServerProcess(const std::vector<std::string>& argv, int startTimeoutMs = 15000);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return m_port; }
    // The server's process id (-1 when it could not be started), for a benchmark that reads its CPU time.
    pid_t Pid() const { return m_pid; }
    // Further lines the server printed since the last call, without waiting for more.
    std::vector<std::string> NewLines();

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_port = 0;
    std::string m_pending;
};

} // namespace sitekeep::test
