#include "support/SimulatorProcess.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sitekeep::test {

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& arguments)
{
    const auto directory = CreatePrivateTempDirectory();
    if (!directory)
        return;
    m_directory = *directory;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    const std::string script = std::string(SITEKEEP_SOURCE_DIR) + "/tools/sitekeep-sim";
    const std::string record = m_directory + "record";
    std::vector<std::string> argv = {SITEKEEP_PYTHON, script, "--port", "0", "--record", record};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(SITEKEEP_PYTHON, args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // "PORT <n>" once it listens; a large site takes a few seconds to build.
    std::string text;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0)
            break;
        char c;
        const ssize_t n = ::read(out[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        text += c;
    }
    ::close(out[0]);
    if (text.rfind("PORT ", 0) == 0)
        m_port = std::atoi(text.c_str() + 5);
}

SimulatorProcess::~SimulatorProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) != 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i == 99) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
    }
    if (!m_directory.empty())
        RemoveDirectoryTree(m_directory);
}

std::vector<std::string> SimulatorProcess::Recorded() const
{
    std::string text;
    ReadWholeFile(m_directory + "record", text);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace sitekeep::test
