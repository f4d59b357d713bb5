/*
 * Small text helpers shared by the version, latest and message page readers: splitting a page into
 * lines, spotting an HTML first line, and joining lines again with CR LF.
 */
#include "update/PageText.h"

#include <algorithm>
#include <cctype>

namespace sitekeep::update {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::vector<std::string> PageLines(std::string_view page)
{
    std::vector<std::string> lines;
    while (!page.empty()) {
        // Examples: "a\r\nb" gives "a" and "b"; "a\n" gives only "a", since the loop ends on the
        // emptied rest; "\n\n" gives two empty lines.
        const size_t end = page.find('\n');
        std::string_view line = page.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        page.remove_prefix(end + 1);
    }
    return lines;
}

bool IsInactivePage(std::string_view firstLine)
{
    const std::string lower = Lower(firstLine);
    // "<html" counts anywhere in the line, while the doctype must come first after blanks and
    // tabs.
    if (lower.find("<html") != std::string::npos)
        return true;
    const size_t start = lower.find_first_not_of(" \t");
    // When fewer than 14 characters remain after start, compare sees a shorter text and reports a
    // mismatch.
    return start != std::string::npos && lower.compare(start, 14, "<!doctype html") == 0;
}

std::string JoinLines(const std::vector<std::string>& lines, size_t first)
{
    std::string text;
    for (size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        text += "\r\n";
    }
    return text;
}

} // namespace sitekeep::update
