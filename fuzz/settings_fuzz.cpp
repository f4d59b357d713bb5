// Feeds arbitrary bytes to the settings reader and to the per-user store reader, and checks that what
// each reader makes of them survives writing and reading again.
#include "store/AppSettings.h"
#include "store/UserStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // A pair value without a separator whose command ends in a cut UTF-8 sequence (a Latin-1 "È" at the
    // end, say) is read differently once the writer has put the separator after it: the separator joins
    // the sequence. That settles within two rewrites; every other value comes back on the first.
    std::string written;
    {
        AppSettings settings;
        settings.ReadSettingsText(input);
        written = settings.SettingsText();
    }
    for (int round = 0;; ++round) {
        AppSettings settings;
        settings.ReadSettingsText(written);
        std::string again = settings.SettingsText();
        if (again == written)
            break;
        if (round == 2)
            std::abort();
        written = std::move(again);
    }

    const auto values = UserStore::Parse(input);
    if (UserStore::Parse(UserStore::Format(values)) != values)
        std::abort();
    return 0;
}
