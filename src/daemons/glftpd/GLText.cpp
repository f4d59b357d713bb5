/*
 * Small string helpers for the glFTPD parsers: stripping the 200 code from a reply line, removing
 * every occurrence of a substring, and reading leading decimal digits with saturation.
 */
#include "daemons/glftpd/GLText.h"

#include <limits>

namespace sitekeep::gltext {

std::string_view Body(std::string_view line)
{
    // Only "200" followed by '-' or ' ' is stripped, plus one more blank. So "200- x" and "200 x"
    // both give "x", and any other line is returned as it is.
    if (line.size() >= 4 && line.compare(0, 3, "200") == 0 && (line[3] == '-' || line[3] == ' ')) {
        line.remove_prefix(4);
        if (!line.empty() && line[0] == ' ')
            line.remove_prefix(1);
    }
    return line;
}

void EraseAll(std::string& text, std::string_view what)
{
    // An empty what would match at every position without moving start, so the loop below would
    // never end.
    if (what.empty())
        return;
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // The search resumes after each match, so overlaps are not matched again: removing "aa" from
    // "aaa" leaves "a".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, start)) {
        out.append(text, start, at - start);
        start = at + what.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

int64_t LeadingNumber(std::string_view text)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // This guard stops value*10+digit from passing INT64_MAX. Reading stops at the first
        // non-digit, so "12ab" reads 12 and "-5" reads 0.
        if (value > (kMax - digit) / 10)
            return kMax;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace sitekeep::gltext
