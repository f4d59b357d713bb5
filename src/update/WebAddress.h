#pragma once

#include <string>
#include <string_view>

namespace sitekeep::update {

// Only web addresses are fetched or handed to the browser: "http://" or "https://" (any case) and a
// host, with no blank or control character anywhere. "file:", "javascript:", a program path and the
// like are refused.
bool IsWebAddress(std::string_view address);

// The address of one page under the base address ("versionurl"): the file name appended, with a "/"
// between them when the base does not end with one.
std::string PageAddress(std::string_view base, std::string_view fileName);

} // namespace sitekeep::update
