/*
 * Starts a child server with its standard output on a pipe and reads the port from the first line.
 * NewLines later drains further output without blocking. The destructor closes the pipe, then
 * terminates and reaps the child.
 */
#include "support/ServerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sitekeep::test {

ServerProcess::ServerProcess(const std::vector<std::string>& argv, int startTimeoutMs)
{
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program, except the write end that dup2
    // puts on its standard output.
    if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0)
        return;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    m_pid = ::fork();
    // The child points its standard output at the pipe and replaces itself with argv[0] by path,
    // with no shell; exit status 127 marks a failed exec.
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    m_out = out[0];
    if (m_pid < 0)
        return;
    // Python's start-up takes a moment; the port line comes once the server listens.
    std::string text;
    // Reads one byte at a time so nothing after the first line is taken from the pipe; each byte
    // waits at most startTimeoutMs.
    for (;;) {
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, startTimeoutMs) <= 0)
            break;
        char c;
        const ssize_t n = ::read(m_out, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        text += c;
    }
    // The port alone ("2121") or after a word ("PORT 2121", as the daemon simulator says it).
    const size_t digits = text.find_first_of("0123456789");
    // For "PORT 2121" this yields 2121; a line with no digit leaves the port at 0.
    m_port = digits == std::string::npos ? 0 : std::atoi(text.c_str() + digits);
}

ServerProcess::~ServerProcess()
{
    if (m_out >= 0)
        ::close(m_out);
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // Retries waitpid on EINTR so the terminated child is reaped.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::vector<std::string> ServerProcess::NewLines()
{
    std::vector<std::string> lines;
    if (m_out < 0)
        return lines;
    for (;;) {
        pollfd p{m_out, POLLIN, 0};
        // The zero timeout returns only data already in the pipe.
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            break;
        char buffer[4096];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        m_pending.append(buffer, static_cast<size_t>(n));
    }
    size_t end;
    // A trailing partial line stays in m_pending for the next call.
    while ((end = m_pending.find('\n')) != std::string::npos) {
        lines.push_back(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
    }
    return lines;
}

} // namespace sitekeep::test
