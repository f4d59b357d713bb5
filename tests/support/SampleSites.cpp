/*
 * Builds loopback glFTPD site entries with a given logon or the demo logon. Unlike
 * KeyringSession::Site, it leaves the passive field unset.
 */
#include "support/SampleSites.h"

namespace sitekeep::test {

SiteEntry LoopbackSite(const std::string& name, int port, const std::string& user, const std::string& password)
{
    SiteEntry site;
    site.name = name;
    site.ip = "127.0.0.1";
    site.port = std::to_string(port);
    site.user = user;
    site.passw = password;
    site.ftpd = "glFTPD";
    return site;
}

SiteEntry DemoSite(const std::string& name, int port)
{
    return LoopbackSite(name, port, "demo", "demo");
}

} // namespace sitekeep::test
