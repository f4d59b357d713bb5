/*
 * Keeps the site's groups and private groups in two vectors. LoadGroups fills them from one
 * listing reply, and Apply then edits them after each accepted command, so the pages can stay
 * current without reading the listing again. The listing command comes from the settings object
 * when m_settings is set, read on every load, and otherwise from the fixed string given at
 * construction. Lookups are linear scans by exact name that return an index or -1. Apply and
 * AdjustMemberCount use that index for their edits.
 */
#include "daemons/glftpd/GLGroupData.h"

#include "daemons/SiteChannel.h"
#include "daemons/glftpd/GLText.h"
#include "store/AppSettings.h"

#include <algorithm>

namespace sitekeep {

GLGroupData::GLGroupData(SiteChannel& channel, std::string groupsCommand)
    : m_channel(channel), m_groupsCommand(std::move(groupsCommand))
{
}

GLGroupData::GLGroupData(SiteChannel& channel, const AppSettings& settings) : m_channel(channel), m_settings(&settings)
{
}

bool GLGroupData::LoadGroups()
{
    if (!m_channel.Connected())
        return false;
    // Clearing before the send means a failed read leaves both lists empty rather than holding
    // stale rows.
    Clear();
    m_channel.Send(m_settings ? m_settings->groupscommand : m_groupsCommand, false);
    // When the reply has no listing header, the parser gives nothing, and the cleared lists stay
    // empty.
    auto listing = ParseGroupsListing(m_channel.Reply());
    if (!listing)
        return false;
    m_groups = std::move(listing->groups);
    m_privateGroups = std::move(listing->privateGroups);
    return true;
}

void GLGroupData::Clear()
{
    m_groups.clear();
    m_privateGroups.clear();
}

int GLGroupData::FindGroup(const std::string& name) const
{
    // The first match wins, so with duplicate names the earliest index is returned.
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int GLGroupData::FindPrivateGroup(const std::string& name) const
{
    for (size_t i = 0; i < m_privateGroups.size(); ++i)
        if (m_privateGroups[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> GLGroupData::GroupNames() const
{
    std::vector<std::string> names;
    names.reserve(m_groups.size());
    for (const GroupRow& group : m_groups)
        names.push_back(group.name);
    return names;
}

std::vector<std::string> GLGroupData::PrivateGroupNames() const
{
    std::vector<std::string> names;
    names.reserve(m_privateGroups.size());
    for (const PrivateGroupRow& group : m_privateGroups)
        names.push_back(group.name);
    return names;
}

void GLGroupData::AdjustMemberCount(const std::string& name, int delta)
{
    const int index = FindGroup(name);
    if (index < 0)
        return;
    std::string& count = m_groups[static_cast<size_t>(index)].memberCount;
    // The text is read as its leading digits plus delta, clamped at 0. For example, "12" with -1
    // gives "11", "0" with -1 stays "0", and a count without leading digits reads as 0.
    count = std::to_string(std::max<int64_t>(0, gltext::LeadingNumber(count) + delta));
}

void GLGroupData::Apply(const GLCommand& command, const std::string& reply)
{
    switch (command.effect) {
    case GLEffect::AddGroup:
        // The add is mirrored only on the daemon's success words and only when the name is not
        // listed yet, so a repeated add makes no duplicate row; the new row holds the subject, the
        // value and "0".
        if (reply.find("successfully added") != std::string::npos && FindGroup(command.subject) < 0)
            m_groups.push_back({command.subject, command.value, "0"});
        break;
    case GLEffect::DeleteGroup:
        if (reply.find("successfully deleted.") != std::string::npos) {
            const int index = FindGroup(command.subject);
            if (index >= 0)
                m_groups.erase(m_groups.begin() + index);
        }
        break;
    case GLEffect::RenameGroup:
        // A rename or a new description needs no reply check; an unknown group is simply left
        // alone.
        if (const int index = FindGroup(command.subject); index >= 0)
            m_groups[static_cast<size_t>(index)].name = command.value;
        break;
    case GLEffect::DescribeGroup:
        if (const int index = FindGroup(command.subject); index >= 0)
            m_groups[static_cast<size_t>(index)].description = command.value;
        break;
    default:
        break;
    }
    // The count change runs after the effect, whatever the effect is. This lets one command, such
    // as a DELUSER from GroupCommands::DeleteUsers with countDelta -1, both act and lower a
    // group's member count.
    if (!command.countGroup.empty() && command.countDelta != 0)
        AdjustMemberCount(command.countGroup, command.countDelta);
}

} // namespace sitekeep
