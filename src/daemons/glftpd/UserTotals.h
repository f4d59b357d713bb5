#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sitekeep {

class UserTable;

// The sums of a user table that the extended user list shows in its headers. Credits are kept in
// tenths of a gigabyte (the column's one decimal), amounts in megabytes, all 64-bit and saturating,
// so sites of many terabytes add up exactly.
struct UserTotals
{
    int64_t users = 0;
    int64_t creditTenths = 0;
    int64_t uploaded = 0;
    int64_t downloaded = 0;

    // "Total: 3", "Credits: 1234.5", "UL: 2000 MB", "DL: 17 MB".
    std::string UsersHeader() const;
    std::string CreditsHeader() const;
    std::string UploadedHeader() const;
    std::string DownloadedHeader() const;
};

UserTotals SumUserTable(const UserTable& table);

// A credits value ("12.3", "-0.5", "7") in tenths; a second decimal is dropped, a text without a
// leading number counts 0.
int64_t CreditTenths(std::string_view text);

} // namespace sitekeep
