#pragma once

#include <string>
#include <string_view>

// What sitekeep-cli prints of a server's text. A server must not be able to retitle, clear or
// reprogram the operator's terminal, nor break a table into extra rows or columns.

// A reply line or any other text for the terminal: control characters other than tab and line feed
// are written as \x1b and the like.
std::string TerminalText(std::string_view text);

// One TSV field: tab, line feed, carriage return and backslash as \t, \n, \r and \\, other control
// characters as \x1b and the like, so every entry stays one row of its columns.
std::string TsvField(std::string_view text);
