/*
 * Reads the two session tables of the daemon, each located by the same top rule, so text before it
 * is ignored. ParseOnlineList keeps rows whose first cell is a number (the pid) and reads the
 * user, time online and idle time from the cells after it. ParseWhoActions skips the first row of
 * four or more cells as the head and reads user, group and action. Odd rows are skipped, and only
 * a missing top rule gives nothing.
 */
#include "daemons/glftpd/OnlineList.h"

#include "daemons/ReplyText.h"
#include "daemons/glftpd/GLText.h"

namespace sitekeep {

namespace {

constexpr std::string_view kTopRule =
    "200- .-------------------------------------------------------------------------.";

} // namespace

std::optional<std::vector<OnlineUser>> ParseOnlineList(std::string_view reply)
{
    const size_t top = reply.find(kTopRule);
    if (top == std::string_view::npos)
        return std::nullopt;
    std::vector<OnlineUser> users;
    for (const std::string_view line : gltext::Lines(reply.substr(top))) {
        std::string_view body = gltext::TrimBlanks(gltext::Body(line));
        // Table rows start with a bar after their blanks; the other lines are text around the
        // table.
        if (!body.starts_with('|'))
            continue;
        body.remove_prefix(1);
        const size_t bar = body.find('|');
        if (bar == std::string_view::npos)
            continue;
        const std::string_view pid = gltext::FirstWord(body.substr(0, bar));
        // Header and rule rows have no number here, and this test is what drops them.
        if (!gltext::AllDigits(pid))
            continue;
        const std::vector<std::string_view> cells = replytext::Cells(body.substr(bar));
        OnlineUser user;
        user.pid = pid;
        user.user = gltext::FirstWord(cells.empty() ? std::string_view() : cells[0]);
        // The last cell holds the idle time and the encryption.
        if (cells.size() >= 4) {
            user.online = replytext::TrimBlanks(cells[2]);
            user.idle = gltext::FirstWord(cells[3]);
        }
        users.push_back(std::move(user));
    }
    return users;
}

std::optional<std::vector<OnlineUser>> ParseWhoActions(std::string_view reply)
{
    const size_t top = reply.find(kTopRule);
    if (top == std::string_view::npos)
        return std::nullopt;
    std::vector<OnlineUser> users;
    bool head = true;
    for (const std::string_view line : gltext::Lines(reply.substr(top))) {
        const std::vector<std::string_view> cells = replytext::Cells(gltext::Body(line));
        if (cells.size() < 4)
            continue;
        // The first row with cells is the head ("User", "Group", ...), the second its rule.
        if (head) {
            head = false;
            continue;
        }
        // Separator rows made only of dashes, pluses and blanks.
        if (cells[0].find_first_not_of("-+ ") == std::string_view::npos)
            continue;
        OnlineUser user;
        user.user = gltext::FirstWord(cells[0]);
        user.group = gltext::FirstWord(cells[1]);
        user.action = replytext::TrimBlanks(cells[3]);
        // A row whose first cell is empty gives no session.
        if (!user.user.empty())
            users.push_back(std::move(user));
    }
    return users;
}

} // namespace sitekeep
