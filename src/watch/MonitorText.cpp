/*
 * Builds the monitor's display texts: a window title with its marks filled in, and a count of
 * users online in singular or plural.
 */
#include "watch/MonitorText.h"

namespace sitekeep {

std::string MonitorTitle(std::string_view pattern, std::string_view sites, int usersOnline)
{
    std::string title;
    title.reserve(pattern.size() + sites.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A "%" that ends the pattern or comes before another letter is copied as it is: "%L on
        // %s%" with 3 users and "x" gives "3 on x%".
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'L')) {
            title += pattern[i + 1] == 's' ? std::string(sites) : std::to_string(usersOnline);
            ++i;
        } else {
            title += pattern[i];
        }
    }
    return title;
}

std::string UsersOnlineText(int usersOnline)
{
    return std::to_string(usersOnline) + (usersOnline == 1 ? " user online" : " users online");
}

} // namespace sitekeep
