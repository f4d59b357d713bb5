#pragma once

#include <string>
#include <sys/types.h>

namespace sitekeep::test {

// A real FTP server for integration tests: pyftpdlib (Debian's python3-pyftpdlib, through
// tests/support/ftp_server.py) serving one directory on a free 127.0.0.1 port, read and list only.
// Started by the constructor, which waits until the server accepts connections; terminated by the
// destructor. Port() is 0 when the server could not be started.
class PyFtpServer
{
public:
    explicit PyFtpServer(const std::string& directory, const std::string& user = "sitekeep",
                         const std::string& password = "secret");
    ~PyFtpServer();
    PyFtpServer(const PyFtpServer&) = delete;
    PyFtpServer& operator=(const PyFtpServer&) = delete;

    int Port() const { return m_port; }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_user;
    std::string m_password;
};

} // namespace sitekeep::test
