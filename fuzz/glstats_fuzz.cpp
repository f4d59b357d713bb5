// Feeds arbitrary bytes to the glFTPD statistics sum at both columns and formats the result.
#include "daemons/glftpd/SiteStatistics.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int column : {62, 67}) {
        const int64_t sum = sitekeep::SumStatistics(input, column);
        if (sum < 0)
            std::abort();
        const std::string text = sitekeep::FormatStatisticsSum(sum);
        if (text.size() < 8 || text.compare(text.size() - 3, 3, " GB") != 0)
            std::abort();
    }
    return 0;
}
