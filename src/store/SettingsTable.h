#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct AppSettings;

namespace sitekeep::settings {

// The two sections of the settings file.
enum class Section
{
    Main,   // "[ Sitekeep ]"
    Monitor // "[ Online Monitor ]"
};

// How a value is written in the file.
enum class Type
{
    Text,
    Number,
    CharFlag,   // true unless the first character is "0"
    NumberFlag, // true when the number is not 0
    Font,
    Colour,
    Widths,
    ButtonCommand, // command and caption as a pair
    ButtonShow,    // two character flags, M and B
    AntiIdle       // command and interval as a pair
};

// One key of the settings file: its name, section and type, how its member is written and read, and
// how it is set to its default.
struct SettingRow
{
    std::string key;
    Section section;
    Type type;
    std::function<std::string(const AppSettings&)> write;
    std::function<void(AppSettings&, std::string_view)> read;
    std::function<void(AppSettings&)> setDefault;
};

// Every key in file order, the main section's first. New keys go at the end of their section, so that
// files stay readable both ways.
const std::vector<SettingRow>& SettingsTable();

} // namespace sitekeep::settings
