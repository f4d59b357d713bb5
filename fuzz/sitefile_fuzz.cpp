// Feeds arbitrary bytes to the site-file reader, the key lookup and the password unscrambler, and
// checks that whatever the reader accepts survives a write and a second read unchanged.
#include "store/KeyValue.h"
#include "store/SiteStore.h"
#include "store/TextScrambler.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Same(const SiteEntry& a, const SiteEntry& b)
{
    return a.id == b.id && a.aidle == b.aidle && a.passive == b.passive && a.name == b.name && a.ip == b.ip &&
           a.port == b.port && a.user == b.user && a.ftpd == b.ftpd && a.defPath == b.defPath &&
           (a.passw.find('\0') != std::string::npos || a.passw == b.passw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    size_t split = input.find('\x01');
    if (split != std::string::npos)
        (void)FindKeyValue(std::string_view(input).substr(split + 1), std::string_view(input).substr(0, split));
    (void)UnscramblePassword(input);

    std::vector<SiteEntry> first = ParseSiteFile(input, kDefaultPasswordKey);
    std::vector<SiteEntry> second = ParseSiteFile(FormatSiteFile(first, kDefaultPasswordKey), kDefaultPasswordKey);
    if (first.size() != second.size())
        std::abort();
    for (size_t i = 0; i < first.size(); ++i)
        if (!Same(first[i], second[i]))
            std::abort();
    return 0;
}
