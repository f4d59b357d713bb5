#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitekeep {

// An ioFTPD account as "UINFO" shows it, and as the users page edits it. The password is never read
// from the server: it is only what was typed for a change.
struct IOUserRecord
{
    static constexpr size_t kIpCount = 8;

    std::string login;
    std::string password;
    std::string group;
    std::string tagline;
    std::string flags;
    std::string credits; // megabytes, without "MB"
    std::string ratio;   // the number after "1:"
    std::string weekUp;
    std::string weekDown;
    std::array<std::string, kIpCount> ips; // IP1 to IP8

    bool operator==(const IOUserRecord&) const = default;
};

// One row of the "USERS" table.
struct IOUserRow
{
    std::string name;
    std::string group;
    std::string weekUp;
    std::string weekDown;
    bool operator==(const IOUserRow&) const = default;
};

// The fields but the password in record order under their keys: login, group, tagline, flags,
// credits, ratio, week_up, week_down, ip1 to ip8.
std::vector<std::pair<std::string, std::string>> IOUserFields(const IOUserRecord& record);
// Sets the field with key (one of the above, or "password") to value; false for another key.
bool SetIOUserField(IOUserRecord& record, std::string_view key, std::string value);

} // namespace sitekeep
