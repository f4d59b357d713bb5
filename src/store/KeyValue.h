#pragma once

#include <string>
#include <string_view>

// The value of a "key=value" line in a whole file text, as the site and settings files store them.
// The pattern must stand at the start of a line: "3:name" is never found inside "13:name=...", nor
// "whocommand" inside "swhocommand=...". The value runs from the first "=" after the pattern to the
// end of that line, with every CR and LF removed. Returns "NOT FOUND" when no line starts with pattern.
std::string FindKeyValue(std::string_view text, std::string_view pattern);

inline constexpr const char* kKeyNotFound = "NOT FOUND";
