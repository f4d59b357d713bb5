#pragma once

#include "support/ServerProcess.h"

#include <string>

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

    int Port() const { return m_process.Port(); }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }

private:
    std::string m_user;
    std::string m_password;
    ServerProcess m_process;
};

} // namespace sitekeep::test
