#pragma once

#include "daemons/ReplyText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text steps of the glFTPD parsers and command builders; those every daemon needs are
// replytext's.
namespace sitekeep::gltext {

using replytext::AllDigits;
using replytext::Lines;
using replytext::TrimBlanks;
using replytext::WithoutChars;
using replytext::Words;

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

// Removes every occurrence of what from text.
void EraseAll(std::string& text, std::string_view what);

// The value of the leading decimal digits (0 when there are none), saturating at INT64_MAX.
int64_t LeadingNumber(std::string_view text);

} // namespace sitekeep::gltext
