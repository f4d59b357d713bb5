#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace sitekeep {

// One user as the users listing shows it.
struct UserRow
{
    std::string name;
    std::string group;      // the word between the name and "UL:", or empty
    std::string uploaded;   // megabytes as listed, unit letters removed
    std::string downloaded; // megabytes as listed, unit letters removed
    std::string credits;    // gigabytes with one decimal ("12.3")

    bool operator==(const UserRow&) const = default;
};

// What only the user query tells about a user; "---" until the user has been queried.
struct UserDetails
{
    bool loaded = false;
    std::string privateGroup = "---";
    std::string created = "---";  // yyyy-mm-dd, see SortableCreated
    std::string lastSeen = "---"; // yyyy-mm-dd hh:mm:ss, see SortableLastSeen
    std::string comment = "---";
    std::string totalLogins = "---";
    std::string ratio = "---";

    bool operator==(const UserDetails&) const = default;
};

// The active or the deleted users: rows in listing order, each with its details, found by exact,
// case-sensitive name (the first row of that name). Details take no room until the first one is set,
// and looking a name up is constant time, so a pass over every user stays linear.
class UserTable
{
public:
    UserTable() = default;
    explicit UserTable(std::vector<UserRow> rows) : m_rows(std::move(rows)) {}

    int Count() const { return static_cast<int>(m_rows.size()); }
    // The row and the details at index; index must lie in [0, Count()).
    const UserRow& Row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    const UserDetails& Details(int index) const;
    const std::vector<UserRow>& Rows() const { return m_rows; }
    // Index of the first row named name, or -1.
    int Find(const std::string& name) const;

    void Clear();
    void Append(UserRow row, UserDetails details = {});
    // Changes one row in place; index must lie in [0, Count()).
    void Rename(int index, std::string name);
    void SetCredits(int index, std::string credits);
    void SetDetails(int index, UserDetails details);
    // Removes the row at index and returns it with its details; later rows move up by one.
    std::pair<UserRow, UserDetails> Take(int index);

private:
    std::vector<UserRow> m_rows;
    // Empty while no row has details; else one entry per row.
    std::vector<UserDetails> m_details;
    // Name to first index, rebuilt on demand after a change that moves rows.
    mutable std::unordered_map<std::string, int> m_index;
    mutable bool m_indexValid = false;
};

} // namespace sitekeep
