// Feeds arbitrary bytes to the glFTPD online list parser: every PID is digits, no field spans a line
// or holds a "|".
#include "daemons/glftpd/OnlineList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto users = sitekeep::ParseOnlineList(input);
    if (!users)
        return 0;
    for (const sitekeep::OnlineUser& user : *users) {
        if (user.pid.empty() || user.pid.find_first_not_of("0123456789") != std::string::npos)
            std::abort();
        if (user.user.find_first_of("|\n ") != std::string::npos)
            std::abort();
    }
    return 0;
}
