// Feeds arbitrary bytes to the glFTPD groups listing parser: names are single words, private ones
// start with "*", and nothing spans a line.
#include "daemons/glftpd/GroupsListingParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto listing = sitekeep::ParseGroupsListing(input);
    if (!listing)
        return 0;
    for (const sitekeep::GroupRow& group : listing->groups)
        if (group.name.find_first_of(" \n") != std::string::npos || group.description.find('\n') != std::string::npos ||
            group.memberCount.find_first_of(" \n") != std::string::npos)
            std::abort();
    for (const sitekeep::PrivateGroupRow& group : listing->privateGroups)
        if (group.name.empty() || group.name[0] != '*' || group.name.find_first_of(" \n") != std::string::npos ||
            group.description.find('\n') != std::string::npos)
            std::abort();
    if (listing->privateSectionReached == listing->privateGroups.empty())
        std::abort();
    return 0;
}
