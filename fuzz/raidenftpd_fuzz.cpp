// Feeds arbitrary bytes to every RaidenFTPD reply parser, and the users and masks they find to the
// command builders: names hold no blank, lists no empty entry, and no command holds a line break.
#include "daemons/raidenftpd/RaidenLists.h"
#include "daemons/raidenftpd/RaidenUserChange.h"
#include "daemons/raidenftpd/RaidenUserReply.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborting makes the fuzzer record the input as a crash whenever a property fails.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every built command must stay one line: none may hold CR, LF or NUL. The explicit length 3 keeps
// the NUL in the set; a plain literal would end before it.
void CheckPlan(const sitekeep::CommandPlan& plan)
{
    for (const sitekeep::SiteCommand& command : plan.commands)
        Check(command.text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitekeep;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    // The names collected here are fed to the command builders, so whatever the parser accepts
    // also reaches them.
    if (const auto users = ParseRaidenUserList(reply)) {
        std::vector<std::string> names;
        for (const RaidenMembership& user : *users) {
            Check(!user.user.empty() && user.user.find(' ') == std::string::npos);
            Check(user.groups.find(' ') == std::string::npos);
            names.push_back(user.user);
        }
        // The group list is built with two fixed names as well; every group in it must be
        // non-empty and hold no comma.
        const std::vector<std::string> groups = RaidenGroupList(*users, {"siteops", "users"});
        for (const std::string& group : groups)
            Check(!group.empty() && group.find(',') == std::string::npos);
        const auto rows = RaidenGroupRows(*users, groups);
        // Expects at least one row for each group.
        Check(rows.size() >= groups.size());
        // The empty second argument drives the change builder through its empty-value case.
        CheckPlan(RaidenChangeGroups(names, "", groups));
        CheckPlan(RaidenAppendGroups(*users, "new", groups));
        CheckPlan(RaidenDeleteGroups(*users, groups));
    }
    if (const auto ips = ParseRaidenIpList(reply)) {
        for (const auto* list : {&ips->allowed, &ips->denied})
            for (const std::string& mask : *list)
                Check(!mask.empty());
        CheckPlan(RaidenDeleteIps("bob", ips->allowed));
    }
    if (const auto record = ParseRaidenUser(reply)) {
        Check(!record->username.empty());
        // A fixed form, so that RaidenChangeUser builds commands from every parsed record that
        // differs from it.
        RaidenUserForm form{"root", "1", true, "2030", "1", "1", "2", "pw"};
        CheckPlan(RaidenChangeUser(*record, form));
        for (const std::string& mask : record->allowedIps)
            Check(!mask.empty() && mask != "-");
    }
    // Online names must be non-empty and hold no blank or "+".
    if (const auto names = ParseRaidenOnlineUsers(reply)) {
        for (const std::string& name : *names)
            Check(!name.empty() && name.find_first_of(" +") == std::string::npos);
    }
    return 0;
}
