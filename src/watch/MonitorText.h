#pragma once

#include <string>
#include <string_view>

namespace sitekeep {

// The monitor's window title from the "omtoppic" setting: every "%s" becomes sites (the site's name,
// or the number of sites when several are watched) and every "%L" the number of users online. Other
// text, "%" included, stays as it is; the values are not read again for further marks.
std::string MonitorTitle(std::string_view pattern, std::string_view sites, int usersOnline);

// "1 user online", "3 users online".
std::string UsersOnlineText(int usersOnline);

} // namespace sitekeep
