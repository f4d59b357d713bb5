#include "daemons/glftpd/OnlineList.h"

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
        if (!body.starts_with('|'))
            continue;
        body.remove_prefix(1);
        const size_t bar = body.find('|');
        if (bar == std::string_view::npos)
            continue;
        const std::string_view pid = gltext::FirstWord(body.substr(0, bar));
        if (!gltext::AllDigits(pid))
            continue;
        const std::string_view rest = body.substr(bar + 1);
        const std::string_view user = gltext::FirstWord(rest.substr(0, rest.find('|')));
        users.push_back({std::string(pid), std::string(user)});
    }
    return users;
}

} // namespace sitekeep
