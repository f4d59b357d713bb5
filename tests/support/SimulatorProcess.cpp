#include "support/SimulatorProcess.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"
#include "support/Process.h"

#include <cstdio>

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
