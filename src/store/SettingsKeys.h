#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct AppSettings;

namespace sitekeep::settings {

// One key of the settings file with the encoding of its value.
struct KeyCodec
{
    std::string key;
    std::function<std::string(const AppSettings&)> write;
    std::function<void(AppSettings&, std::string_view)> read;
};

// The keys of "[ Sitekeep ]" and "[ Online Monitor ]" in file order. New keys go at the end of their
// section, so that files stay readable both ways.
const std::vector<KeyCodec>& MainSectionKeys();
const std::vector<KeyCodec>& MonitorSectionKeys();

} // namespace sitekeep::settings
