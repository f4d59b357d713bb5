/*
 * Holds the RaidenFTPD state the pages share and fills it from the server through a SiteChannel.
 * Each read sends "SYNC M2D" and then its list or query command, and parses the channel's reply.
 * It replaces the kept lists or record only when parsing succeeds, leaving them empty otherwise.
 * Changes go through RunPlan: an accepted-command callback updates the kept record or IP lists, or
 * the users are loaded again.
 */
#include "daemons/raidenftpd/RaidenUserData.h"

#include "daemons/SiteChannel.h"
#include "daemons/raidenftpd/RaidenUserReply.h"

#include <algorithm>

namespace sitekeep {

namespace {

constexpr const char* kSync = "SYNC M2D";

void Remove(std::vector<std::string>& list, const std::string& value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

} // namespace

RaidenUserData::RaidenUserData(SiteChannel& channel) : m_channel(channel) {}

bool RaidenUserData::LoadUsers()
{
    // Cleared before anything is sent, so a failed load leaves empty lists rather than old ones.
    // Pointers from FindUser become invalid here.
    m_users.clear();
    m_groups.clear();
    if (!m_channel.Connected())
        return false;
    m_channel.Send(kSync, false);
    m_channel.Send("LIST USER", false);
    auto users = ParseRaidenUserList(m_channel.Reply());
    if (!users)
        return false;
    m_users = std::move(*users);
    // The group list folds in the fixed groups, so SetFixedGroups must come before LoadUsers for
    // them to show.
    m_groups = RaidenGroupList(m_users, m_fixedGroups);
    return true;
}

bool RaidenUserData::LoadIPs()
{
    m_ips = {};
    if (!m_channel.Connected())
        return false;
    m_channel.Send(kSync, false);
    m_channel.Send("LIST IP", false);
    auto ips = ParseRaidenIpList(m_channel.Reply());
    if (!ips)
        return false;
    m_ips = std::move(*ips);
    return true;
}

bool RaidenUserData::QueryUser(const std::string& name)
{
    m_record = {};
    // A name WordProblem rejects is never sent, and the record stays empty.
    if (!m_channel.Connected() || !WordProblem(name, "User name").empty())
        return false;
    m_channel.Send(kSync, false);
    m_channel.Send("USER " + name, false);
    auto record = ParseRaidenUser(m_channel.Reply());
    if (!record)
        return false;
    m_record = std::move(*record);
    return true;
}

std::optional<std::vector<std::string>> RaidenUserData::QueryOnlineUsers()
{
    m_onlineFailure.clear();
    std::optional<std::vector<std::string>> names;
    if (m_channel.Connected()) {
        m_channel.Send("WHO", false);
        names = ParseRaidenOnlineUsers(m_channel.Reply());
    }
    // Both a lost connection and a reply without the WHO table end here, with QueryFailure setting
    // the text OnlineFailure returns.
    if (!names)
        m_onlineFailure = QueryFailure(m_channel);
    return names;
}

const RaidenMembership* RaidenUserData::FindUser(const std::string& name) const
{
    auto it = std::find_if(m_users.begin(), m_users.end(), [&](const RaidenMembership& u) { return u.user == name; });
    return it == m_users.end() ? nullptr : &*it;
}

RunResult RaidenUserData::Run(const CommandPlan& plan, const RunProgress& progress)
{
    return RunPlan(m_channel, plan, progress);
}

RunResult RaidenUserData::Run(const CommandPlan& plan, const RunProgress& progress, const RunAccepted& accepted)
{
    return RunPlan(m_channel, plan, progress, accepted);
}

RunResult RaidenUserData::ChangeUser(const RaidenUserForm& form, const RunProgress& progress)
{
    // Only commands that carry a field (class, ratio, status) change the record. EXPIRE, CHLOGIN
    // and CHPASS leave it as it was read.
    return Run(RaidenChangeUser(m_record, form), progress, [this](const SiteCommand& command) {
        if (!command.field.empty())
            SetRaidenUserField(m_record, command.field, command.value);
    });
}

RunResult RaidenUserData::RunAndReload(const CommandPlan& plan, const RunProgress& progress)
{
    // Reloads only when at least one command was accepted, so a fully refused plan keeps the
    // current lists.
    RunResult result = Run(plan, progress, {});
    if (result.accepted > 0)
        LoadUsers();
    return result;
}

RunResult RaidenUserData::AddIp(const std::string& mask)
{
    // The plan holds at most one ADDIP, so the captured mask is added at most once.
    return Run(RaidenAddIp(m_record.username, mask), {},
               [this, mask](const SiteCommand&) { m_record.allowedIps.push_back(mask); });
}

RunResult RaidenUserData::DeleteIps(const std::string& allowed, const std::string& denied, bool site,
                                    const RunProgress& progress)
{
    std::vector<std::string> masks;
    std::vector<const char*> lists; // the list each mask leaves once its command is accepted
    if (!allowed.empty()) {
        masks.push_back(allowed);
        lists.push_back("allowed");
    }
    if (!denied.empty()) {
        masks.push_back(denied);
        lists.push_back("denied");
    }
    CommandPlan plan = RaidenDeleteIps(m_record.username, masks);
    if (!plan.Refused() && masks.empty())
        plan.Refuse("Select an IP mask first.");
    // RaidenDeleteIps adds one DELIP per mask in order, so command i belongs to masks[i]. Bounding
    // the loop by the command count keeps the index valid when the plan stopped early.
    for (size_t i = 0; i < plan.commands.size(); ++i) {
        plan.commands[i].field = lists[i];
        plan.commands[i].value = masks[i];
    }
    // site picks the lists from "LIST IP". Otherwise the queried user's own lists lose the mask.
    std::vector<std::string>& allowedList = site ? m_ips.allowed : m_record.allowedIps;
    std::vector<std::string>& deniedList = site ? m_ips.denied : m_record.deniedIps;
    return Run(plan, progress, [&](const SiteCommand& command) {
        Remove(command.field == "allowed" ? allowedList : deniedList, command.value);
    });
}

RunResult RaidenUserData::Credits(std::string_view verb, const std::string& amount)
{
    // The name is copied first, because QueryUser clears m_record before it uses its name
    // argument. Passing m_record.username would leave that name empty.
    const std::string user = m_record.username;
    RunResult result = Run(RaidenCredits(verb, user, amount), {}, {});
    if (result.accepted > 0)
        QueryUser(user);
    return result;
}

} // namespace sitekeep
