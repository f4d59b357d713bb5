#include "support/SimulatorProcess.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"
#include "support/Process.h"

#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace sitekeep::test {

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& arguments)
{
    const auto directory = CreatePrivateTempDirectory();
    if (!directory)
        return;
    m_directory = *directory;
    std::vector<std::string> argv = {SITEKEEP_PYTHON, std::string(SITEKEEP_SOURCE_DIR) + "/tools/sitekeep-sim",
                                     "--port",        "0",
                                     "--record",      m_directory + "record",
                                     "--control",     m_directory + "control"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A large site takes a few seconds to build before the simulator listens.
    m_process = std::make_unique<ServerProcess>(argv, 60000);
}

SimulatorProcess::~SimulatorProcess()
{
    m_process.reset(); // the simulator ends before its directory goes
    if (!m_directory.empty())
        RemoveDirectoryTree(m_directory);
}

double SimulatorProcess::CpuSeconds() const
{
    if (!m_process || m_process->Pid() <= 0)
        return 0;
    std::string stat;
    ReadWholeFile("/proc/" + std::to_string(m_process->Pid()) + "/stat", stat);
    // The fields after the command name in parentheses (which may hold blanks): utime and stime are the
    // 12th and 13th of them, in clock ticks.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12)
            ticks += std::stoull(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool SimulatorProcess::Command(const std::string& line) const
{
    std::FILE* file = std::fopen((m_directory + "control").c_str(), "a");
    if (!file)
        return false;
    const bool written = std::fputs((line + "\n").c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

std::vector<std::string> SimulatorProcess::Recorded() const
{
    std::string text;
    ReadWholeFile(m_directory + "record", text);
    return CompleteLines(text);
}

} // namespace sitekeep::test
