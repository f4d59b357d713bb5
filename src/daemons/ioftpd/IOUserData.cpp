/*
 * Keeps the ioFTPD users table and the last queried account in step with the server over one
 * SiteChannel. LoadUsers and QueryUser fill them from the USERS and UINFO replies. ChangeUser
 * builds its plan from the record that QueryUser left, so a change needs a query of that user
 * first. Apply then updates the record and the table for each command that RunPlan hands back.
 */
#include "daemons/ioftpd/IOUserData.h"

#include "daemons/SiteChannel.h"
#include "daemons/ioftpd/IOReplies.h"
#include "daemons/ioftpd/IOUserChange.h"

#include <algorithm>

namespace sitekeep {

IOUserData::IOUserData(SiteChannel& channel) : m_channel(channel) {}

bool IOUserData::LoadUsers()
{
    m_users.clear();
    if (!m_channel.Connected())
        return false;
    m_channel.Send("USERS", false);
    auto users = ParseIOUsers(m_channel.Reply());
    if (!users)
        return false;
    m_users = std::move(*users);
    return true;
}

bool IOUserData::QueryUser(const std::string& name)
{
    m_record = {};
    // The name is checked before it goes into the command line. The record is already cleared, so
    // a refused name also leaves it empty.
    if (!m_channel.Connected() || !WordProblem(name, "User").empty())
        return false;
    m_channel.Send("UINFO " + name, false);
    auto record = ParseIOUser(m_channel.Reply());
    if (!record)
        return false;
    m_record = std::move(*record);
    return true;
}

RunResult IOUserData::Run(const CommandPlan& plan, const RunProgress& progress)
{
    return RunPlan(m_channel, plan, progress);
}

RunResult IOUserData::ChangeUser(const IOUserRecord& form, const RunProgress& progress)
{
    return RunPlan(m_channel, IOChangeUser(m_record, form), progress,
                   [this, &form](const SiteCommand& command) { Apply(command, form); });
}

void IOUserData::Apply(const SiteCommand& command, const IOUserRecord& form)
{
    auto& ips = m_record.ips;
    // DELIP empties every slot that holds the mask.
    if (command.field == kDelIpField) {
        std::replace(ips.begin(), ips.end(), command.value, std::string());
        return;
    }
    if (command.field == kAddIpField) {
        // Into the slot the form has it in when that is free, else into the first free one.
        auto wanted = std::find(form.ips.begin(), form.ips.end(), command.value);
        // A mask that is not in the form gives slot kIpCount. A taken or out-of-range slot falls
        // back to the first empty one, and when no slot is empty the mask is not kept.
        size_t slot = static_cast<size_t>(wanted - form.ips.begin());
        if (slot >= ips.size() || !ips[slot].empty())
            slot = static_cast<size_t>(std::find(ips.begin(), ips.end(), std::string()) - ips.begin());
        if (slot < ips.size())
            ips[slot] = command.value;
        return;
    }
    // Commands without a field key change nothing kept here.
    if (command.field.empty())
        return;
    SetIOUserField(m_record, command.field, command.value);
    if (command.field == "group") {
        for (IOUserRow& row : m_users) {
            if (row.name == m_record.login)
                row.group = command.value;
        }
    }
}

RunResult IOUserData::DeleteUser(const std::string& name)
{
    return RunPlan(m_channel, IODeleteUser(name), {}, [this, name](const SiteCommand&) {
        std::erase_if(m_users, [&](const IOUserRow& row) { return row.name == name; });
        if (m_record.login == name)
            m_record = {};
    });
}

} // namespace sitekeep
