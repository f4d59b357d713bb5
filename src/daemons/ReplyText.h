#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text steps shared by the parsers and command builders of every daemon. Every parser reads a copy or a view
// of the reply; the connection's reply text is never changed.
namespace sitekeep::replytext {

// The lines of a reply, each without its LF (and a CR before it). A last line without LF counts too.
std::vector<std::string_view> Lines(std::string_view text);

// A reply line without its code and the "-" or blank after it ("220-text" gives "text"); a line that
// does not start with three digits is returned as it is.
std::string_view Body(std::string_view line);

std::string_view TrimBlanks(std::string_view text);

// Every character of text that is in chars removed.
std::string WithoutChars(std::string_view text, std::string_view chars);

// The first place at or after from where word stands as a word of its own: not preceded by a letter,
// digit, "_" or "-", nor followed by one when word ends in one. npos when there is none. So "class"
// is found in "class : root" but not inside "classic" or "subclass", and "Ip1." is found in "Ip1.x".
size_t FindWord(std::string_view text, std::string_view word, size_t from = 0);

// The texts between the "|" characters of a line: "| a | b |" gives " a ", " b ".
std::vector<std::string_view> Cells(std::string_view line);

// Words separated by runs of blanks.
std::vector<std::string> Words(std::string_view text);

// True when text is one or more decimal digits and nothing else.
bool AllDigits(std::string_view text);

} // namespace sitekeep::replytext
