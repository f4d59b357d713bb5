// Feeds arbitrary bytes to the ioFTPD reply parsers and the who table reader, and what they find to
// the change builder: rows hold no blanks, sessions are numbered, and no command holds a line break.
#include "daemons/WhoRows.h"
#include "daemons/ioftpd/IOReplies.h"
#include "daemons/ioftpd/IOUserChange.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitekeep;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    if (const auto rows = ParseIOUsers(reply)) {
        for (const IOUserRow& row : *rows) {
            Check(!row.name.empty());
            for (const std::string* cell : {&row.name, &row.group, &row.weekUp, &row.weekDown})
                Check(cell->find(' ') == std::string::npos);
        }
    }
    if (const auto record = ParseIOUser(reply)) {
        // Every value but the tagline is one word.
        for (const std::string* value : {&record->login, &record->group, &record->flags, &record->credits})
            Check(value->find(' ') == std::string::npos);
        IOUserRecord form = *record;
        form.credits = "5";
        form.tagline = "x";
        for (size_t i = 0; i < IOUserRecord::kIpCount; ++i)
            form.ips[i] = record->ips[(i + 1) % IOUserRecord::kIpCount];
        const CommandPlan plan = IOChangeUser(*record, form);
        for (const SiteCommand& command : plan.commands)
            Check(command.text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    }
    for (const OnlineUser& entry : ParseWhoRows(reply)) {
        Check(!entry.pid.empty() && entry.pid.find_first_not_of("0123456789") == std::string::npos);
        Check(!entry.user.empty() && entry.user.find(' ') == std::string::npos);
    }
    return 0;
}
