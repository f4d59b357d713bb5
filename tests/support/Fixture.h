#pragma once

#include <string>
#include <vector>

namespace sitekeep::test {

// The bytes of a fixture under tests/data (for example "glftpd/users.txt"); a failed test when it
// cannot be read.
std::string Fixture(const std::string& relativePath);

// The lines of text, each without its LF; a last line without LF is dropped.
std::vector<std::string> CompleteLines(const std::string& text);

} // namespace sitekeep::test
