/*
 * Builds RaidenFTPD site commands. Three fixed button tables give the page its layout, in order.
 * Three plan builders turn typed text or selected users into a CommandPlan. Each builder either
 * refuses with a message for the operator or adds the command lines it built.
 */
#include "daemons/raidenftpd/RaidenSiteCommands.h"

namespace sitekeep {

const std::vector<RaidenSiteButton>& RaidenStatisticsButtons()
{
    // Built once on the first call and returned by reference. The views point at string literals,
    // so they stay valid for the whole program.
    static const std::vector<RaidenSiteButton> buttons = {
        {"Alltime UL", "UTOP"},
        {"Alltime DL", "DTOP"},
        {"Week UL", "WKUP"},
        {"Week DL", "WKDN"},
        {"Week G-UL", "GPWU"},
        {"Week G-DL", "GPWD"},
        {"Month UL", "MNUP"},
        {"Month DL", "MNDN"},
        {"Month G-UL", "GPMU"},
        {"Month G-DL", "GPMD"},
        {"Alltime Site Statistics", "STATS"},
    };
    return buttons;
}

const std::vector<RaidenSiteButton>& RaidenListButtons()
{
    static const std::vector<RaidenSiteButton> buttons = {
        {"List Users", "LIST USER"},
        {"Users", "USERS"},
        {"Who", "WHO"},
        {"List IP's", "LIST IP"},
        {"XWho", "XWHO"},
        {"Time", "TIME"},
        {"UChanges", "UCHANGES"},
        {"Clr UChanges", "UCHANGES CLEAR"},
        {"Nukes", "NUKES"},
    };
    return buttons;
}

const std::vector<RaidenSiteButton>& RaidenServerButtons()
{
    static const std::vector<RaidenSiteButton> buttons = {
        {"Stealth On/Off", "STEALTH"},
        {"Reload", "RELOAD"},
        {"Sync m2d", "SYNC M2D"},
        {"Sync d2m", "SYNC D2M"},
        {"Open", "OPEN"},
        {"Close", "CLOSE"},
        {"Show", "SHOW"},
    };
    return buttons;
}

CommandPlan RaidenPathCommand(std::string_view verb, const std::string& path)
{
    CommandPlan plan;
    if (path.empty()) {
        plan.Refuse("Type a file or folder name first.");
        return plan;
    }
    // A CR or LF would end the command line early, and the rest would reach the server as a
    // further command.
    if (path.find_first_of("\r\n") != std::string::npos) {
        plan.Refuse("A file or folder name cannot hold a line break.");
        return plan;
    }
    plan.Add(std::string(verb) + " " + path);
    return plan;
}

CommandPlan RaidenArgumentCommand(std::string_view verb, const std::string& argument)
{
    CommandPlan plan;
    // An empty argument sends the bare verb, so "NEW" with nothing typed goes out as "NEW", not
    // "NEW ".
    if (argument.find_first_of("\r\n") != std::string::npos)
        plan.Refuse("An argument cannot hold a line break.");
    else
        plan.Add(argument.empty() ? std::string(verb) : std::string(verb) + " " + argument);
    return plan;
}

CommandPlan RaidenKickUsers(const std::vector<std::string>& users)
{
    CommandPlan plan;
    if (users.empty())
        plan.Refuse("Select a user first.");
    for (const std::string& user : users) {
        // Each name must pass WordProblem. The loop stops at the first name that fails, after
        // refusing with its message.
        if (std::string problem = WordProblem(user, "User name"); !problem.empty()) {
            plan.Refuse(std::move(problem));
            break;
        }
        plan.Add("KICK " + user);
    }
    return plan;
}

} // namespace sitekeep
