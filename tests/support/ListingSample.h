#pragma once

#include <cstdint>
#include <string>

namespace sitekeep::test {

// The time the sample listing's dates are read against: 2026-06-15 12:00:00 UTC.
constexpr int64_t kSampleListingNow = 1781524800;

// A UNIX "LIST -al" text of lines entries (a "total" line, then every tenth entry a directory), with
// dates both recent (a time of day) and old (a year), CR LF line ends, as glFTPD sends it.
std::string SampleListing(int lines);

} // namespace sitekeep::test
