/*
 * Reads RaidenFTPD replies made of "220-" continuation lines: the user list with each user's
 * groups, the allowed and denied IP lists, and the online sessions table. LinesAfter gives the two
 * lists their lines after a begin marker, while the sessions table is found by its rule line. From
 * the parsed users, RaidenGroupList and RaidenGroupRows build the group names and each group's
 * members, with SplitGroups reading one user's comma-separated groups.
 */
#include "daemons/raidenftpd/RaidenLists.h"

#include "daemons/ReplyText.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace sitekeep {

namespace {

constexpr std::string_view kUserListBegin = "220-[begin : site list user.]";
constexpr std::string_view kIpListBegin = "220-[begin : site list ip.]";
constexpr std::string_view kWhoRule = "220-.---+----------+----------+---------------+-------------";
constexpr std::string_view kContinued = "220-";

// The continuation lines ("220-...") after the line that holds marker, without their "220-"; nothing
// when no line holds it.
std::optional<std::vector<std::string_view>> LinesAfter(std::string_view reply, std::string_view marker)
{
    if (reply.find(marker) == std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> body;
    bool begun = false;
    // Lines before the marker, and the marker line itself, are skipped. After it, a line without
    // "220-" is passed over rather than ending the list.
    for (std::string_view line : replytext::Lines(reply)) {
        if (!begun) {
            begun = line.find(marker) != std::string_view::npos;
            continue;
        }
        if (line.starts_with(kContinued))
            body.push_back(line.substr(kContinued.size()));
    }
    return body;
}

} // namespace

std::optional<std::vector<RaidenMembership>> ParseRaidenUserList(std::string_view reply)
{
    const auto lines = LinesAfter(reply, kUserListBegin);
    if (!lines)
        return std::nullopt;
    // The server wraps long lines anywhere, and may put several users on one line: the lines are
    // joined as they stand (blanks mean nothing in the list) and the text is cut at each "[username]".
    constexpr std::string_view kUserTag = "[username]";
    constexpr std::string_view kGroupTag = "[group]";
    std::string joined;
    for (std::string_view line : *lines)
        joined += line;
    std::vector<RaidenMembership> users;
    const std::string_view text = joined;
    // Each entry runs from the end of one "[username]" to the next tag or to the end of the text:
    // "[username]bob[group]a,b[username]ann" gives bob with "a,b" and ann with no groups. Text
    // before the first tag is ignored.
    for (size_t tag = text.find(kUserTag); tag != std::string_view::npos;) {
        const size_t start = tag + kUserTag.size();
        tag = text.find(kUserTag, start);
        const std::string_view entryText = text.substr(start, tag == std::string_view::npos ? tag : tag - start);
        const size_t groupTag = entryText.find(kGroupTag);
        RaidenMembership entry;
        entry.user = replytext::WithoutChars(entryText.substr(0, groupTag), " ");
        if (groupTag != std::string_view::npos)
            entry.groups = replytext::WithoutChars(entryText.substr(groupTag + kGroupTag.size()), " ");
        // An entry with no name left once blanks are removed is dropped.
        if (!entry.user.empty())
            users.push_back(std::move(entry));
    }
    return users;
}

std::vector<std::string> SplitGroups(std::string_view groups)
{
    std::vector<std::string> names;
    size_t start = 0;
    // Empty pieces are skipped: "a,,b," gives a and b, and an empty text gives nothing.
    while (start <= groups.size()) {
        size_t end = groups.find(',', start);
        if (end == std::string_view::npos)
            end = groups.size();
        if (end > start)
            names.emplace_back(groups.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::vector<std::string> RaidenGroupList(const std::vector<RaidenMembership>& users,
                                         const std::vector<std::string>& fixedGroups)
{
    std::vector<std::string> groups;
    std::unordered_set<std::string> seen;
    // Names keep the order in which they first appear, with the users' groups before the fixed
    // ones. Empty names and repeats are dropped.
    auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(name).second)
            groups.push_back(name);
    };
    for (const RaidenMembership& user : users) {
        for (const std::string& name : SplitGroups(user.groups))
            add(name);
    }
    for (const std::string& name : fixedGroups)
        add(name);
    return groups;
}

std::vector<RaidenGroupRow> RaidenGroupRows(const std::vector<RaidenMembership>& users,
                                            const std::vector<std::string>& groups)
{
    std::vector<RaidenGroupRow> rows;
    std::unordered_map<std::string, size_t> rowOf;
    // Each distinct name in groups gets one row, in that order. Members follow the order of users.
    for (const std::string& group : groups) {
        if (rowOf.emplace(group, rows.size()).second)
            rows.push_back({group, {}});
    }
    RaidenGroupRow nobody{std::string(kNoGroup), {}};
    for (const RaidenMembership& user : users) {
        const std::vector<std::string> names = SplitGroups(user.groups);
        // A user with no group goes to the kNoGroup row, which is added last and only when it has
        // members. A user whose groups are all missing from groups appears in no row.
        if (names.empty())
            nobody.members.push_back(user.user);
        for (const std::string& name : names) {
            auto it = rowOf.find(name);
            if (it != rowOf.end())
                rows[it->second].members.push_back(user.user);
        }
    }
    if (!nobody.members.empty())
        rows.push_back(std::move(nobody));
    return rows;
}

std::vector<std::string> FixedGroupNames(std::string_view setting)
{
    std::string spaced(setting);
    // Commas count as blanks, so "a, b c" gives a, b and c.
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::vector<std::string> names;
    for (std::string_view word : replytext::Words(spaced))
        names.emplace_back(word);
    return names;
}

std::optional<RaidenIpLists> ParseRaidenIpList(std::string_view reply)
{
    const auto lines = LinesAfter(reply, kIpListBegin);
    if (!lines)
        return std::nullopt;
    RaidenIpLists lists;
    for (std::string_view line : *lines) {
        // Each line holds an allowed entry and a denied entry side by side. One leading "[" and
        // every "]" are removed; the text up to the first blank is the allowed entry, and the
        // rest, trimmed, is the denied one. A line such as " 10.0.0.*" that starts with a blank
        // gives only a denied entry.
        if (line.starts_with('['))
            line.remove_prefix(1);
        const std::string text = replytext::WithoutChars(line, "]");
        const size_t blank = text.find(' ');
        const std::string first = text.substr(0, blank);
        const std::string second =
            blank == std::string::npos ? std::string() : std::string(replytext::TrimBlanks(text.substr(blank + 1)));
        // A list shorter than the other leaves its part of the line empty.
        if (!first.empty())
            lists.allowed.push_back(first);
        if (!second.empty())
            lists.denied.push_back(second);
    }
    return lists;
}

std::optional<std::vector<OnlineUser>> ParseRaidenOnlineSessions(std::string_view reply)
{
    if (reply.find(kWhoRule) == std::string_view::npos)
        return std::nullopt;
    std::vector<OnlineUser> sessions;
    int continued = 0;
    for (std::string_view line : replytext::Lines(reply)) {
        if (!line.starts_with(kContinued))
            continue;
        // The first three "220-" lines give no session. The fourth is read only after its first
        // nine characters.
        ++continued;
        if (continued < 4)
            continue;
        std::string_view row = line.substr(kContinued.size());
        if (continued == 4)
            row.remove_prefix(std::min<size_t>(9, row.size())); // past the table head
        const std::vector<std::string_view> cells = replytext::Cells(row);
        if (cells.empty())
            continue;
        OnlineUser session;
        // The user cell loses its blanks and "+" signs, and a row with no name left counts as no
        // session.
        session.user = replytext::WithoutChars(cells.front(), " +");
        if (session.user.empty())
            continue;
        // A row with fewer than three cells keeps only the user name.
        if (cells.size() >= 3) {
            session.group = replytext::TrimBlanks(cells[1]);
            session.online = replytext::TrimBlanks(cells[2]);
            // The action closes the row with ":" instead of "|".
            std::string_view action = row.substr(row.rfind('|') + 1);
            action = replytext::TrimBlanks(action);
            if (action.ends_with(':'))
                action.remove_suffix(1);
            session.action = replytext::TrimBlanks(action);
        }
        sessions.push_back(std::move(session));
    }
    return sessions;
}

std::optional<std::vector<std::string>> ParseRaidenOnlineUsers(std::string_view reply)
{
    // Gives names only, one per session in table order, so a user with several sessions appears
    // that many times. A reply without the table gives nullopt.
    const std::optional<std::vector<OnlineUser>> sessions = ParseRaidenOnlineSessions(reply);
    if (!sessions)
        return std::nullopt;
    std::vector<std::string> names;
    names.reserve(sessions->size());
    for (const OnlineUser& session : *sessions)
        names.push_back(session.user);
    return names;
}

} // namespace sitekeep
