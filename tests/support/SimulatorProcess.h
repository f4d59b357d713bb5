#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace sitekeep::test {

// The daemon simulator (tools/sitekeep-sim) as the peer of a core or CLI test: started on a free
// 127.0.0.1 port with a command record, stopped (SIGTERM, then SIGKILL after a bounded wait) by the
// destructor. Port() is 0 when it could not be started.
class SimulatorProcess
{
public:
    // arguments are extra options ("--daemon", "raidenftpd", "--users", "50000", ...).
    explicit SimulatorProcess(const std::vector<std::string>& arguments = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    int Port() const { return m_port; }
    // The commands received so far, one per line, as the simulator recorded them (passwords masked).
    std::vector<std::string> Recorded() const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_directory;
};

} // namespace sitekeep::test
