#pragma once

#include "store/SiteEntry.h"

#include <string>

namespace sitekeep::test {

// A glFTPD site on 127.0.0.1 with the given logon.
SiteEntry LoopbackSite(const std::string& name, int port, const std::string& user, const std::string& password);

// The daemon simulator's demo account ("demo", password "demo") on 127.0.0.1.
SiteEntry DemoSite(const std::string& name, int port);

} // namespace sitekeep::test
