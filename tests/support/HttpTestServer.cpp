/*
 * Wraps a ServerProcess running the Python HTTP server script on one directory. The port comes
 * from that process, and requests are recovered from the lines it prints.
 */
#include "support/HttpTestServer.h"

namespace sitekeep::test {

HttpTestServer::HttpTestServer(const std::string& directory)
    : m_process({SITEKEEP_PYTHON, std::string(SITEKEEP_SOURCE_DIR) + "/tests/support/http_server.py", directory})
{
}

std::string HttpTestServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

std::vector<std::string> HttpTestServer::NewRequests()
{
    std::vector<std::string> paths;
    // Only lines starting with "GET " count, and the path is what follows those four characters.
    // Other output lines are skipped.
    for (const std::string& line : m_process.NewLines()) {
        if (line.rfind("GET ", 0) == 0)
            paths.push_back(line.substr(4));
    }
    return paths;
}

} // namespace sitekeep::test
