/*
 * Reads test fixtures from the data directory and splits text into LF-ended lines.
 */
#include "support/Fixture.h"

#include "store/AtomicFile.h"

#include <gtest/gtest.h>

namespace sitekeep::test {

std::string Fixture(const std::string& relativePath)
{
    std::string text;
    // A read failure marks the test failed but still returns the text read, possibly empty, so the
    // test continues.
    EXPECT_TRUE(ReadWholeFile(std::string(SITEKEEP_TEST_DATA_DIR) + "/" + relativePath, text)) << relativePath;
    return text;
}

std::vector<std::string> CompleteLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text up to the last LF is kept. "a\nb" gives {"a"}, and "a\n\n" gives {"a", ""}.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace sitekeep::test
