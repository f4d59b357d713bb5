// Feeds arbitrary bytes to the glFTPD user reply parser and the table conversions of its dates: no value
// may span a line, and a date of the server's two lengths always converts to one of a fixed length.
#include "daemons/glftpd/UserReplyParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto record = sitekeep::ParseUserReply(input, "fuzz");
    if (!record)
        return 0;
    for (const sitekeep::GLUserField& field : sitekeep::GLUserFields())
        if (field.member != &sitekeep::GLUserRecord::comment && (*record.*field.member).find('\n') != std::string::npos)
            std::abort();
    for (const std::string& mask : record->ip)
        if (mask.find('\n') != std::string::npos)
            std::abort();
    const sitekeep::UserDetails row = sitekeep::DetailsFromRecord(*record);
    const size_t seen = record->lastSeen.size();
    if ((seen == 23 || seen == 24) && row.lastSeen.size() != 19 && row.lastSeen.size() != 17)
        std::abort();
    return 0;
}
