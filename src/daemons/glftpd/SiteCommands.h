#pragma once

#include <string>
#include <string_view>

namespace sitekeep {

// The command texts of the glFTPD site page's own buttons, without "SITE ". The user commands it
// shares with the user pages (the record, the statistics of a user, the users of a group) are those
// of UserCommands.
class SiteCommands
{
public:
    // The buttons that only show a text of the daemon.
    enum class Info
    {
        Welcome,  // "WELCOME"
        Rules,    // "RULES"
        Laston,   // "LASTON"
        SiteTime, // "TIME"
        LoginLog, // "LOGINS"
        Syslog,   // "SYSLOG"
        Version,  // "VERS"
        Requests, // "REQUEST"
        Traffic,  // "TRAFFIC"
    };
    static std::string InfoCommand(Info info);

    // The lists of directories, the newest first: "NEW", "NUKES", "UNNUKES".
    enum class DirList
    {
        New,
        Nukes,
        Unnukes,
    };
    // The word, and " " and entries when entries is not empty (the daemon's own count then applies).
    static std::string DirListCommand(DirList list, std::string_view entries);

    // The dupe database: "SEARCH", "DUPE", "UNDUPE".
    enum class Dupe
    {
        Search,
        Dupe,
        Undupe,
    };
    // The word, and " " and the text when it is not empty (the daemon then says how it is used).
    static std::string DupeCommand(Dupe command, std::string_view text);

    // "KILL pid" and "KICK user" for a row of the online list.
    static std::string Kill(std::string_view pid);
    static std::string Kick(std::string_view user);
};

} // namespace sitekeep
