/*
 * Maps the text fields of a RaidenUserRecord to their reply keys through one table of member
 * pointers. The table serves both to list the fields in its order and to set one field by key.
 */
#include "daemons/raidenftpd/RaidenUserRecord.h"

#include <array>

namespace sitekeep {

namespace {

using R = RaidenUserRecord;

// The table order is the listing order. The two mask vectors are not strings and have no key.
constexpr std::array<std::pair<std::string_view, std::string R::*>, 14> kFields = {{
    {"username", &R::username},
    {"group", &R::group},
    {"class", &R::userClass},
    {"ratio", &R::ratio},
    {"status", &R::status},
    {"laston", &R::laston},
    {"created", &R::created},
    {"total_download", &R::totalDownload},
    {"total_uploaded", &R::totalUploaded},
    {"available_credit", &R::availableCredit},
    {"timeout_value", &R::timeoutValue},
    {"comment", &R::comment},
    {"upload_speed", &R::uploadSpeed},
    {"download_speed", &R::downloadSpeed},
}};

} // namespace

std::vector<std::pair<std::string, std::string>> RaidenUserFields(const RaidenUserRecord& record)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [key, member] : kFields)
        fields.emplace_back(std::string(key), record.*member);
    return fields;
}

bool SetRaidenUserField(RaidenUserRecord& record, std::string_view key, std::string value)
{
    // A linear scan over the keys. An unknown key such as "allowed" changes nothing and returns
    // false.
    for (const auto& [name, member] : kFields) {
        if (name == key) {
            record.*member = std::move(value);
            return true;
        }
    }
    return false;
}

} // namespace sitekeep
