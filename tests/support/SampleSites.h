#pragma once

#include "store/SiteEntry.h"

#include <string>

namespace sitekeep::test {

// A glFTPD site on 127.0.0.1 with the given logon.
SiteEntry LoopbackSite(const std::string& name, int port, const std::string& user, const std::string& password);

// The daemon simulator's demo account ("demo", password "demo") on 127.0.0.1.
SiteEntry DemoSite(const std::string& name, int port);

// A port on 127.0.0.1 where nothing listens (taken and given back at once), for sites that cannot be
// reached.
int ClosedPort();

} // namespace sitekeep::test
