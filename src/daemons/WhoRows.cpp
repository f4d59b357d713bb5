#include "daemons/WhoRows.h"

#include "daemons/ReplyText.h"

namespace sitekeep {

namespace {

bool IsNumber(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::vector<WhoEntry> ParseWhoRows(std::string_view reply)
{
    std::vector<WhoEntry> entries;
    for (std::string_view line : replytext::Lines(reply)) {
        // Rows are continuation lines; the closing line ("200 3 users") is no row.
        if (line.size() < 4 || line[3] != '-')
            continue;
        const std::vector<std::string_view> cells = replytext::Cells(replytext::Body(line));
        std::string_view pid;
        std::string_view user;
        if (cells.size() >= 2) {
            pid = replytext::TrimBlanks(cells[0]);
            const auto words = replytext::Words(cells[1]);
            user = words.empty() ? std::string_view() : words.front();
        } else if (cells.size() == 1) {
            const auto words = replytext::Words(cells.front());
            if (words.size() >= 2) {
                pid = words[0];
                user = words[1];
            }
        }
        if (IsNumber(pid) && !user.empty())
            entries.push_back({std::string(pid), std::string(user)});
    }
    return entries;
}

} // namespace sitekeep
