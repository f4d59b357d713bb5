#pragma once

#include "daemons/glftpd/UserTable.h"

#include <optional>
#include <string>

namespace sitekeep {

// The cache file of the extended user list: eleven LF-ended lines per user (name, credits, group,
// private group, uploaded, downloaded, created, last seen, comment, logins, ratio), no header.
class ExtUserCache
{
public:
    // The file text of a table. A CR or LF inside a value becomes a blank, so one value stays one line.
    static std::string Format(const UserTable& table);
    // The table of a file text; details count as not loaded (the mark is not stored). A last record
    // cut short is dropped.
    static UserTable Parse(const std::string& text);

    // Writes the file whole through a temporary file and a rename (mode 0600); its directory is
    // created with mode 0700 when missing. False when it could not be written.
    static bool Write(const std::string& path, const UserTable& table);
    // Nothing when the file cannot be read.
    static std::optional<UserTable> Read(const std::string& path);
};

} // namespace sitekeep
