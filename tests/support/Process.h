#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sitekeep::test {

struct ProcessResult
{
    int exitCode = -1; // -1 when it was killed or did not start
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (no shell), feeds it input on standard input, and collects
// both output streams. A program still running after timeout is killed.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The lines of text, each without its LF; a last line without LF is dropped.
std::vector<std::string> CompleteLines(const std::string& text);

} // namespace sitekeep::test
