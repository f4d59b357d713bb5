#pragma once

#include <string>

namespace sitekeep::test {

// The path of a fixture under tests/data.
std::string DataPath(const std::string& name);
// The bytes of a fixture under tests/data; a missing fixture fails the test that asked.
std::string DataFile(const std::string& name);
// A reply fixture (LF line ends) as a server sends it, with CR LF.
std::string ReplyFile(const std::string& name);

} // namespace sitekeep::test
