/*
 * Maps the record's fields to text keys and back. One table of member pointers, kFields, serves
 * both directions, so a key added there is listed by IOUserFields and can be set by SetIOUserField
 * alike. The IP slots get the keys ip1 to ip8.
 */
#include "daemons/ioftpd/IOUserRecord.h"

namespace sitekeep {

namespace {

using R = IOUserRecord;

constexpr std::array<std::pair<std::string_view, std::string R::*>, 8> kFields = {{
    {"login", &R::login},
    {"group", &R::group},
    {"tagline", &R::tagline},
    {"flags", &R::flags},
    {"credits", &R::credits},
    {"ratio", &R::ratio},
    {"week_up", &R::weekUp},
    {"week_down", &R::weekDown},
}};

std::string IpKey(size_t index)
{
    // Index 0 gives "ip1".
    return "ip" + std::to_string(index + 1);
}

} // namespace

std::vector<std::pair<std::string, std::string>> IOUserFields(const IOUserRecord& record)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [key, member] : kFields)
        fields.emplace_back(std::string(key), record.*member);
    for (size_t i = 0; i < R::kIpCount; ++i)
        fields.emplace_back(IpKey(i), record.ips[i]);
    return fields;
}

bool SetIOUserField(IOUserRecord& record, std::string_view key, std::string value)
{
    // The password is not in kFields, which keeps it out of IOUserFields while a command can still
    // set it.
    if (key == "password") {
        record.password = std::move(value);
        return true;
    }
    for (const auto& [name, member] : kFields) {
        if (name == key) {
            record.*member = std::move(value);
            return true;
        }
    }
    for (size_t i = 0; i < R::kIpCount; ++i) {
        if (key == IpKey(i)) {
            record.ips[i] = std::move(value);
            return true;
        }
    }
    // An unknown key leaves the record as it was.
    return false;
}

} // namespace sitekeep
