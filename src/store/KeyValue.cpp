/*
 * Finds a key's value in a whole file text, accepting the pattern only where a line starts.
 */
#include "store/KeyValue.h"

std::string FindKeyValue(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return kKeyNotFound;
    size_t pos = 0;
    for (;;) {
        pos = text.find(pattern, pos);
        if (pos == std::string_view::npos)
            return kKeyNotFound;
        if (pos == 0 || text[pos - 1] == '\n' || text[pos - 1] == '\r')
            break;
        ++pos;
    }
    size_t eq = text.find('=', pos);
    if (eq == std::string_view::npos)
        return kKeyNotFound;
    size_t end = text.find('\n', eq + 1);
    // Example: pattern "a=" in "a=1\r\nb=2" gives "1"; a value on the last line runs to the end of
    // the text.
    std::string_view raw = text.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1);
    std::string value;
    value.reserve(raw.size());
    for (char c : raw)
        if (c != '\r' && c != '\n')
            value.push_back(c);
    return value;
}
