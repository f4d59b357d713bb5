#pragma once

#include "support/ServerProcess.h"

#include <string>
#include <vector>

namespace sitekeep::test {

// A web server on a free 127.0.0.1 port for the version and message checks (Python's http.server,
// through tests/support/http_server.py). It serves the files of one directory, a 404 for a missing
// one, and two paths of its own: "/oversized/..." answers with 80 KiB of text and "/silent/..." never
// answers. Port() is 0 when the server could not be started.
class HttpTestServer
{
public:
    explicit HttpTestServer(const std::string& directory);

    int Port() const { return m_process.Port(); }
    // "http://127.0.0.1:PORT" followed by path (which starts with "/").
    std::string Url(const std::string& path = "/") const;
    // The paths asked for since the last call, in order ("/version.txt").
    std::vector<std::string> NewRequests();

private:
    ServerProcess m_process;
};

} // namespace sitekeep::test
