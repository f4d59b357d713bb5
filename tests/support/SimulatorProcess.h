#pragma once

#include "support/ServerProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace sitekeep::test {

// The daemon simulator (tools/sitekeep-sim) as the peer of a core or CLI test: started on a free
// 127.0.0.1 port with a command record in a private directory, stopped by the destructor. Port() is 0
// when it could not be started.
class SimulatorProcess
{
public:
    // arguments are extra options ("--daemon", "raidenftpd", "--users", "50000", ...).
    explicit SimulatorProcess(const std::vector<std::string>& arguments = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    int Port() const { return m_process ? m_process->Port() : 0; }
    // The simulator's CPU time so far (user and system), in seconds; 0 when it is not running.
    double CpuSeconds() const;
    // Runs a crowd command of the simulator's side channel ("join zed up file.rar", "leave bob",
    // "drop"); the simulator runs it within about a tenth of a second.
    bool Command(const std::string& line) const;
    // The commands received so far, one per line, as the simulator recorded them (passwords masked).
    std::vector<std::string> Recorded() const;

private:
    std::string m_directory;
    std::unique_ptr<ServerProcess> m_process;
};

} // namespace sitekeep::test
