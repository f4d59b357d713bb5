/*
 * Reads the who table of a reply into online-user records, and fetches that table over a channel.
 * QueryWhoRows sends the command unseen. ParseWhoRows then splits each continuation line into
 * cells, or into words of one cell. It keeps only rows that start with a number and name a user.
 */
#include "daemons/WhoRows.h"

#include "daemons/ReplyText.h"
#include "daemons/SiteChannel.h"

namespace sitekeep {

std::vector<OnlineUser> ParseWhoRows(std::string_view reply)
{
    std::vector<OnlineUser> entries;
    for (std::string_view line : replytext::Lines(reply)) {
        // Rows are continuation lines; the closing line ("200 3 users") is no row.
        if (line.size() < 4 || line[3] != '-')
            continue;
        const std::vector<std::string_view> cells = replytext::Cells(replytext::Body(line));
        // Both layouts hold the session, the user, the host, the idle time and the action, in that order.
        OnlineUser entry;
        // Only the first word of the user cell is kept. Idle and action need five cells; the host
        // cell is not read.
        if (cells.size() >= 2) {
            entry.pid = replytext::TrimBlanks(cells[0]);
            const std::vector<std::string> words = replytext::Words(cells[1]);
            entry.user = words.empty() ? std::string() : words.front();
            if (cells.size() >= 5) {
                entry.idle = replytext::TrimBlanks(cells[3]);
                entry.action = replytext::TrimBlanks(cells[4]);
            }
        } else if (cells.size() == 1) {
            const std::vector<std::string> words = replytext::Words(cells.front());
            if (words.size() >= 2) {
                entry.pid = words[0];
                entry.user = words[1];
            }
            if (words.size() >= 5) {
                entry.idle = words[3];
                const std::string_view cell = replytext::TrimBlanks(cells.front());
                // The action is the rest of the cell from the fifth word on, so blanks inside it
                // stay: "1234 bob host 0:05 STOR a b" gives "STOR a b". The search starts after
                // the idle word, so an earlier equal word is not taken.
                entry.action =
                    replytext::TrimBlanks(cell.substr(cell.find(words[4], cell.find(words[3]) + words[3].size())));
            }
        }
        if (replytext::AllDigits(entry.pid) && !entry.user.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<OnlineUser>> QueryWhoRows(SiteChannel& channel)
{
    // A lost connection or rejected reply gives nothing rather than an empty list, so callers can
    // tell a failure from nobody online.
    if (!channel.Connected() || !channel.Send("WHO", false))
        return std::nullopt;
    return ParseWhoRows(channel.Reply());
}

} // namespace sitekeep
