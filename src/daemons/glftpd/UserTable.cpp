#include "daemons/glftpd/UserTable.h"

namespace sitekeep {

int UserTable::Find(const std::string& name) const
{
    if (!m_indexValid) {
        m_index.clear();
        m_index.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_index.emplace(m_rows[i].name, static_cast<int>(i)); // keeps the first of equal names
        m_indexValid = true;
    }
    const auto found = m_index.find(name);
    return found == m_index.end() ? -1 : found->second;
}

void UserTable::Clear()
{
    m_rows.clear();
    m_index.clear();
    m_indexValid = true;
}

void UserTable::Append(UserRow row)
{
    if (m_indexValid)
        m_index.emplace(row.name, static_cast<int>(m_rows.size()));
    m_rows.push_back(std::move(row));
}

void UserTable::Rename(int index, std::string name)
{
    m_rows[static_cast<size_t>(index)].name = std::move(name);
    m_indexValid = false;
}

void UserTable::SetCredits(int index, std::string credits)
{
    m_rows[static_cast<size_t>(index)].credits = std::move(credits);
}

void UserTable::SetDetails(int index, const UserRow& details)
{
    UserRow& row = m_rows[static_cast<size_t>(index)];
    row.detailsLoaded = details.detailsLoaded;
    row.privateGroup = details.privateGroup;
    row.created = details.created;
    row.lastSeen = details.lastSeen;
    row.comment = details.comment;
    row.totalLogins = details.totalLogins;
    row.ratio = details.ratio;
}

UserRow UserTable::Take(int index)
{
    UserRow row = std::move(m_rows[static_cast<size_t>(index)]);
    m_rows.erase(m_rows.begin() + index);
    m_indexValid = false;
    return row;
}

} // namespace sitekeep
