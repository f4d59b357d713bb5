/*
 * Asks a site's daemon who is online over a SiteChannel, choosing command and parser by daemon,
 * then turns the parsed rows into sessions. QueryOnline comes first and yields OnlineUser rows;
 * ToSessions then gives each row its key and runs ReadAction to split the action text into an
 * activity, a file and a speed.
 */
#include "watch/SessionReading.h"

#include "daemons/ReplyText.h"
#include "daemons/SiteChannel.h"
#include "daemons/WhoRows.h"
#include "daemons/glftpd/OnlineList.h"
#include "daemons/raidenftpd/RaidenLists.h"

#include <algorithm>
#include <map>

namespace sitekeep {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

Activity ActivityOfVerb(const std::string& verb)
{
    // Any verb not listed, including an empty one left by a lone ":", counts as Other.
    static const std::map<std::string, Activity, std::less<>> verbs = {
        {"ul", Activity::Upload},     {"up", Activity::Upload},     {"upload", Activity::Upload},
        {"stor", Activity::Upload},   {"appe", Activity::Upload},   {"dl", Activity::Download},
        {"dn", Activity::Download},   {"down", Activity::Download}, {"download", Activity::Download},
        {"retr", Activity::Download}, {"idle", Activity::Idle}};
    const auto found = verbs.find(verb);
    return found == verbs.end() ? Activity::Other : found->second;
}

// glFTPD joins its two tables by order: the n-th swho row of a user is that user's n-th who row.
void JoinActions(std::vector<OnlineUser>& sessions, const std::vector<OnlineUser>& actions)
{
    std::map<std::string, std::vector<const OnlineUser*>> byUser;
    for (const OnlineUser& row : actions)
        byUser[row.user].push_back(&row);
    std::map<std::string, size_t> seen;
    for (OnlineUser& session : sessions) {
        // seen counts this user's sessions so far; a user with more swho rows than who rows keeps
        // the extra sessions' group and action as swho gave them.
        const size_t index = seen[session.user]++;
        const auto rows = byUser.find(session.user);
        if (rows == byUser.end() || index >= rows->second.size())
            continue;
        session.group = rows->second[index]->group;
        session.action = rows->second[index]->action;
    }
}

} // namespace

std::optional<std::vector<OnlineUser>> QueryOnline(SiteChannel& channel, Daemon daemon, const WhoCommands& commands)
{
    if (!channel.Connected())
        return std::nullopt;
    switch (daemon) {
    case Daemon::GlFtpd: {
        if (!channel.Send(commands.swho, false))
            return std::nullopt;
        std::optional<std::vector<OnlineUser>> sessions = ParseOnlineList(channel.Reply());
        // A refused or unreadable swho has already returned nothing; an empty table or an unset
        // who command needs no second query.
        if (!sessions || commands.who.empty() || sessions->empty())
            return sessions;
        // The who table only adds to the rows: a refused or unreadable one leaves them as they are.
        if (channel.Send(commands.who, false))
            if (const std::optional<std::vector<OnlineUser>> actions = ParseWhoActions(channel.Reply()))
                JoinActions(*sessions, *actions);
        // The who query may have lost the connection; then the swho rows are dropped as well, as
        // for any lost connection.
        return channel.Connected() ? sessions : std::nullopt;
    }
    case Daemon::RaidenFtpd:
        // RaidenFTPD is always asked with a fixed "WHO", whatever commands holds.
        if (!channel.Send("WHO", false))
            return std::nullopt;
        return ParseRaidenOnlineSessions(channel.Reply());
    default:
        return QueryWhoRows(channel);
    }
}

void ReadAction(std::string_view action, OnlineSession& session)
{
    session.action = std::string(action);
    // The derived fields are cleared first, so a session read again keeps nothing of its previous
    // action; an empty or blank action ends here as Unknown.
    session.activity = Activity::Unknown;
    session.what.clear();
    session.speed.clear();
    std::vector<std::string> words = replytext::Words(action);
    if (words.empty())
        return;
    std::string verb = Lower(words.front());
    // "UL:" and "UL" read as the same verb.
    if (verb.ends_with(':'))
        verb.pop_back();
    session.activity = ActivityOfVerb(verb);
    if (session.activity == Activity::Idle)
        return;
    if (session.activity == Activity::Other) {
        // For Other the whole trimmed text, verb included, becomes what.
        session.what = replytext::TrimBlanks(action);
        return;
    }
    words.erase(words.begin());
    // The speed: a last word in "/s", alone ("812kb/s") or after its number ("812.4 KB/s").
    if (!words.empty() && Lower(words.back()).ends_with("/s")) {
        // A last word without digits is a unit only, so the number before it joins the speed: for
        // "UL: file at 812.4 KB/s" the words after the verb are file, at, 812.4, KB/s; speed
        // becomes "812.4 KB/s", "at" then goes, and what is "file".
        const bool unitOnly = words.back().find_first_of("0123456789") == std::string::npos;
        if (unitOnly && words.size() >= 2) {
            session.speed = words[words.size() - 2] + " " + words.back();
            words.resize(words.size() - 2);
        } else {
            session.speed = words.back();
            words.pop_back();
        }
    }
    // "at" belongs to the speed, also where a narrow table cut the speed off after it.
    if (!words.empty() && Lower(words.back()) == "at")
        words.pop_back();
    // The words left are joined with single spaces; "DL 1290kb/s" leaves none, so what stays
    // empty.
    for (const std::string& word : words)
        session.what += (session.what.empty() ? "" : " ") + word;
}

std::vector<OnlineSession> ToSessions(const std::vector<OnlineUser>& rows)
{
    std::vector<OnlineSession> sessions;
    sessions.reserve(rows.size());
    std::map<std::string, int> seen;
    for (const OnlineUser& row : rows) {
        OnlineSession session;
        session.pid = row.pid;
        session.user = row.user;
        session.group = row.group;
        session.online = row.online;
        session.idle = row.idle;
        ReadAction(row.action, session);
        // The key is the pid when the row has one, else user and a count of that user's earlier
        // rows: two rows of "bob" without a pid get "bob#0" and "bob#1".
        const int count = seen[row.user]++;
        session.key = row.pid.empty() ? row.user + "#" + std::to_string(count) : row.pid;
        sessions.push_back(std::move(session));
    }
    return sessions;
}

} // namespace sitekeep
