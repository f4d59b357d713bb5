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

} // namespace sitekeep::test
