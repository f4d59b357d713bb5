#include "support/PyFtpServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sitekeep::test {

PyFtpServer::PyFtpServer(const std::string& directory, const std::string& user, const std::string& password)
    : m_user(user), m_password(password)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    const std::string script = std::string(SITEKEEP_SOURCE_DIR) + "/tests/support/ftp_server.py";
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execl(SITEKEEP_PYTHON, SITEKEEP_PYTHON, script.c_str(), directory.c_str(), "--user", user.c_str(),
                "--password", password.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The server prints its port once it listens; python's start-up takes a moment.
    std::string text;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 15000) <= 0)
            break;
        char c;
        ssize_t n = ::read(out[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        text += c;
    }
    ::close(out[0]);
    m_port = std::atoi(text.c_str());
}

PyFtpServer::~PyFtpServer()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace sitekeep::test
