/*
 * Sums a user table for the list headers. Each row's credits text is read as tenths by
 * CreditTenths, and its uploaded and downloaded texts by their leading numbers. Every addition
 * goes through SaturatingAdd, so a sum stops at the int64 limit instead of wrapping. The header
 * methods format the sums, the credits through TenthsText.
 */
#include "daemons/glftpd/UserTotals.h"

#include "daemons/glftpd/GLText.h"
#include "daemons/glftpd/UserTable.h"

#include <limits>

namespace sitekeep {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    // The limit is compared before adding, so the overflowing sum is never computed. For example,
    // a = kMax - 1 and b = 5 gives kMax.
    if (b > 0 && a > kMax - b)
        return kMax;
    if (b < 0 && a < kMin - b)
        return kMin;
    return a + b;
}

std::string TenthsText(int64_t tenths)
{
    const bool negative = tenths < 0;
    // Magnitude as unsigned, so the smallest value has one too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenths) : static_cast<uint64_t>(tenths);
    // -15 gives "-1.5" and 7 gives "0.7".
    return (negative ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

} // namespace

int64_t CreditTenths(std::string_view text)
{
    text = gltext::TrimBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    const int64_t whole = gltext::LeadingNumber(text);
    // Multiplying by ten would overflow above kMax / 10, so the value is capped at kMax instead.
    int64_t tenths = whole > kMax / 10 ? kMax : whole * 10;
    const size_t point = text.find_first_not_of("0123456789");
    // Only the first digit after a point counts. "12.34" gives 120 + 3 = 123, "12." gives 120, and
    // "-0.5" gives -5.
    if (point != std::string_view::npos && text[point] == '.' && point + 1 < text.size() && text[point + 1] >= '0' &&
        text[point + 1] <= '9')
        tenths = SaturatingAdd(tenths, text[point + 1] - '0');
    return negative ? -tenths : tenths;
}

UserTotals SumUserTable(const UserTable& table)
{
    UserTotals totals;
    totals.users = table.Count();
    for (const UserRow& row : table.Rows()) {
        totals.creditTenths = SaturatingAdd(totals.creditTenths, CreditTenths(row.credits));
        totals.uploaded = SaturatingAdd(totals.uploaded, gltext::LeadingNumber(gltext::TrimBlanks(row.uploaded)));
        totals.downloaded = SaturatingAdd(totals.downloaded, gltext::LeadingNumber(gltext::TrimBlanks(row.downloaded)));
    }
    return totals;
}

std::string UserTotals::UsersHeader() const
{
    return "Total: " + std::to_string(users);
}

std::string UserTotals::CreditsHeader() const
{
    return "Credits: " + TenthsText(creditTenths);
}

std::string UserTotals::UploadedHeader() const
{
    return "UL: " + std::to_string(uploaded) + " MB";
}

std::string UserTotals::DownloadedHeader() const
{
    return "DL: " + std::to_string(downloaded) + " MB";
}

} // namespace sitekeep
