#include "store/AppSettings.h"

#include "store/AtomicFile.h"
#include "store/KeyValue.h"
#include "store/SettingsCodec.h"
#include "store/SettingsTable.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"

namespace {

constexpr const char* kStartPwdCheckValue = "StartPwdCheck";

} // namespace

AppSettings::AppSettings()
{
    SetDefaults();
}

void AppSettings::SetDefaults()
{
    for (const sitekeep::settings::SettingRow& row : sitekeep::settings::SettingsTable())
        row.setDefault(*this);
    StartPwdCheck = false;
}

bool AppSettings::LoadSettings()
{
    std::string text;
    bool fileRead = sitekeep::ReadWholeFile(SettingsPath(), text);
    settingsUnreadable = !fileRead && sitekeep::PathExists(SettingsPath());
    if (fileRead)
        ReadSettingsText(text);
    // The flag is read after the file because it is scrambled with the key that the file may set.
    if (std::optional<std::string> stored = Registry().ReadValue(kStartPwdCheckValue))
        StartPwdCheck = UnscramblePassword(*stored, passwordkey) != "0";
    return fileRead;
}

bool AppSettings::SaveSettings() const
{
    UserStore registry = Registry();
    bool flagWritten =
        registry.WriteValue(kStartPwdCheckValue, ScramblePassword(StartPwdCheck ? "1" : "0", passwordkey));
    // A file that is there but could not be read holds settings of the operator's that the defaults
    // must not replace.
    bool fileWritten = !settingsUnreadable && sitekeep::WriteFileAtomically(SettingsPath(), SettingsText(), 0600);
    return flagWritten && fileWritten;
}

std::string AppSettings::SettingsText() const
{
    using namespace sitekeep::settings;
    std::string text = "V060\r\n";
    for (auto [section, title] : {std::pair{Section::Main, "[ Sitekeep ]"}, {Section::Monitor, "[ Online Monitor ]"}}) {
        text += "\r\n";
        text += title;
        text += "\r\n";
        for (const SettingRow& row : SettingsTable()) {
            if (row.section == section)
                text += row.key + "=" + row.write(*this) + "\r\n";
        }
    }
    return text;
}

void AppSettings::ReadSettingsText(std::string_view text)
{
    for (const sitekeep::settings::SettingRow& row : sitekeep::settings::SettingsTable()) {
        // The "=" belongs to the pattern, so that "updatecheck" is not read from the line of
        // "updatecheckinterval", nor "buttoncmd1" from "buttoncmd10", in a file edited by hand.
        std::string value = FindKeyValue(text, row.key + "=");
        if (value != kKeyNotFound)
            row.read(*this, value);
    }
}

UserStore AppSettings::Registry() const
{
    return UserStore(programDirectory);
}
