/*
 * Starts the pyftpdlib script on the given directory with the given logon. The user and password
 * are kept so tests can log on with them.
 */
#include "support/PyFtpServer.h"

namespace sitekeep::test {

PyFtpServer::PyFtpServer(const std::string& directory, const std::string& user, const std::string& password)
    : m_user(user), m_password(password),
      m_process({SITEKEEP_PYTHON, std::string(SITEKEEP_SOURCE_DIR) + "/tests/support/ftp_server.py", directory,
                 "--user", user, "--password", password})
{
}

} // namespace sitekeep::test
