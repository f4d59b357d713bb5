#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command recorder's list as a file, so that an operator can keep a routine: one command a line,
// UTF-8, each line ending with LF. Reading is strict about what could change a command on its way to
// the server: a line with a control character (a byte below 0x20, or DEL) refuses the whole file.
// Written with mode 0600, since a command may carry a password (CHPASS).
namespace sitekeep::commandlist {

struct ReadResult
{
    bool ok = false;
    std::vector<std::string> commands;
    int badLine = 0;   // 1-based line with a control character; 0 when none
    std::string error; // what went wrong, for the operator
};

std::string Format(const std::vector<std::string>& commands);
// Empty lines are skipped; a CR before the LF (a file edited on another system) and a UTF-8 byte
// order mark at the start are not part of any command.
ReadResult Parse(std::string_view text);

// Index of the first command that the format cannot hold (a control character), or -1.
int FirstUnwritable(const std::vector<std::string>& commands);

bool Save(const std::string& path, const std::vector<std::string>& commands);
ReadResult Load(const std::string& path);

} // namespace sitekeep::commandlist
