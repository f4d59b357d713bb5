/*
 * Keeps user rows and their details side by side. m_details stays empty until a row gets
 * non-default details and then holds one entry per row. The name index is either kept in step by
 * Append or marked stale by Rename and Take, and the next Find rebuilds it.
 */
#include "daemons/glftpd/UserTable.h"

namespace sitekeep {

const UserDetails& UserTable::Details(int index) const
{
    static const UserDetails kNotLoaded;
    // While no details are stored, every index reads one shared default with loaded false and
    // "---" fields.
    return m_details.empty() ? kNotLoaded : m_details[static_cast<size_t>(index)];
}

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
    m_details.clear();
    m_index.clear();
    m_indexValid = true;
}

void UserTable::Append(UserRow row, UserDetails details)
{
    // A stale index is left alone here, since Find rebuilds it whole.
    if (m_indexValid)
        m_index.emplace(row.name, static_cast<int>(m_rows.size()));
    m_rows.push_back(std::move(row));
    // Default details cost nothing while none are stored. The first non-default entry pads the
    // earlier rows with defaults; on the third append, for example, the vector is resized to 2 and
    // then grows to 3.
    if (!m_details.empty() || details != UserDetails{}) {
        m_details.resize(m_rows.size() - 1);
        m_details.push_back(std::move(details));
    }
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

void UserTable::SetDetails(int index, UserDetails details)
{
    m_details.resize(m_rows.size());
    m_details[static_cast<size_t>(index)] = std::move(details);
}

std::pair<UserRow, UserDetails> UserTable::Take(int index)
{
    // The details are copied through Details before the erase, so the index still matches.
    std::pair<UserRow, UserDetails> taken{std::move(m_rows[static_cast<size_t>(index)]), Details(index)};
    m_rows.erase(m_rows.begin() + index);
    if (!m_details.empty())
        m_details.erase(m_details.begin() + index);
    m_indexValid = false;
    return taken;
}

} // namespace sitekeep
