/*
 * Finds and loads fixtures under the compiled-in test data directory; reply fixtures get a CR
 * before each LF.
 */
#include "support/TestData.h"

#include "store/AtomicFile.h"

#include <gtest/gtest.h>

namespace sitekeep::test {

std::string DataPath(const std::string& name)
{
    return std::string(SITEKEEP_TEST_DATA_DIR) + "/" + name;
}

std::string DataFile(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(sitekeep::ReadWholeFile(DataPath(name), bytes)) << "missing fixture " << DataPath(name);
    return bytes;
}

std::string ReplyFile(const std::string& name)
{
    std::string bytes = DataFile(name);
    // After a CR is inserted at at, the LF sits at at+1, so the search resumes at at+2; "a\nb\n"
    // becomes "a\r\nb\r\n".
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2))
        bytes.insert(at, "\r");
    return bytes;
}

} // namespace sitekeep::test
