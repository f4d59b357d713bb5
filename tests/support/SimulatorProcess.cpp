#include "support/SimulatorProcess.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"
#include "support/Process.h"

namespace sitekeep::test {

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& arguments)
{
    const auto directory = CreatePrivateTempDirectory();
    if (!directory)
        return;
    m_directory = *directory;
    std::vector<std::string> argv = {SITEKEEP_PYTHON, std::string(SITEKEEP_SOURCE_DIR) + "/tools/sitekeep-sim",
                                     "--port",        "0",
                                     "--record",      m_directory + "record"};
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

std::vector<std::string> SimulatorProcess::Recorded() const
{
    std::string text;
    ReadWholeFile(m_directory + "record", text);
    return CompleteLines(text);
}

} // namespace sitekeep::test
