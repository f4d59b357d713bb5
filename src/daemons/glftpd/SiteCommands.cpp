/*
 * Builds the bare SITE command texts for the site page's buttons. Each enum value maps to a fixed
 * word, optionally followed by one blank and an argument. An empty argument adds nothing, so the
 * daemon applies its own default.
 */
#include "daemons/glftpd/SiteCommands.h"

namespace sitekeep {

namespace {

std::string WithArgument(const char* word, std::string_view argument)
{
    std::string command = word;
    // WithArgument("NEW", "10") gives "NEW 10", and with an empty argument just "NEW".
    if (!argument.empty())
        command.append(" ").append(argument);
    return command;
}

} // namespace

std::string SiteCommands::InfoCommand(Info info)
{
    switch (info) {
    case Info::Welcome:
        return "WELCOME";
    case Info::Rules:
        return "RULES";
    case Info::Laston:
        return "LASTON";
    case Info::SiteTime:
        return "TIME";
    case Info::LoginLog:
        return "LOGINS";
    case Info::Syslog:
        return "SYSLOG";
    case Info::Version:
        return "VERS";
    case Info::Requests:
        return "REQUEST";
    case Info::Traffic:
        return "TRAFFIC";
    }
    return {};
}

std::string SiteCommands::DirListCommand(DirList list, std::string_view entries)
{
    // Indexed by the enum's value, so the array order must follow the enum order New, Nukes,
    // Unnukes.
    static constexpr const char* kWords[] = {"NEW", "NUKES", "UNNUKES"};
    return WithArgument(kWords[static_cast<int>(list)], entries);
}

std::string SiteCommands::DupeCommand(Dupe command, std::string_view text)
{
    // Same rule as above: the order Search, Dupe, Undupe must match the enum.
    static constexpr const char* kWords[] = {"SEARCH", "DUPE", "UNDUPE"};
    return WithArgument(kWords[static_cast<int>(command)], text);
}

std::string SiteCommands::Kill(std::string_view pid)
{
    return WithArgument("KILL", pid);
}

std::string SiteCommands::Kick(std::string_view user)
{
    return WithArgument("KICK", user);
}

} // namespace sitekeep
