#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text steps shared by the glFTPD parsers and command builders.
namespace sitekeep::gltext {

// The lines of a reply, each without its LF (and a CR before it). A last line without LF counts too.
std::vector<std::string_view> Lines(std::string_view text);

// A reply line without its "200-"/"200 " code and the one blank after "200-" (glFTPD writes "200- ").
std::string_view Body(std::string_view line);

// The first word of text (up to a blank), after leading blanks. Inline: the listings call it for
// every field of every line.
inline std::string_view FirstWord(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    size_t end = start;
    while (end < text.size() && text[end] != ' ')
        ++end;
    return text.substr(start, end - start);
}

std::string_view TrimBlanks(std::string_view text);

// Removes every occurrence of what from text.
void EraseAll(std::string& text, std::string_view what);

// Every character of text that is in chars removed.
std::string WithoutChars(std::string_view text, std::string_view chars);

// The value of the leading decimal digits (0 when there are none), saturating at INT64_MAX.
int64_t LeadingNumber(std::string_view text);

// True when text is one or more decimal digits and nothing else.
bool AllDigits(std::string_view text);

// Words separated by runs of blanks.
std::vector<std::string> Words(std::string_view text);

} // namespace sitekeep::gltext
