#include "store/AppSettings.h"

#include "store/AtomicFile.h"
#include "store/KeyValue.h"
#include "store/SettingsCodec.h"
#include "store/SettingsKeys.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"

namespace {

constexpr const char* kDefaultFont = "-12|0|0|0|400|0|0|0|0|1|2|1|49|Fixedsys|";
constexpr const char* kStartPwdCheckValue = "StartPwdCheck";

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

AppSettings::AppSettings()
{
    SetDefaults();
}

void AppSettings::SetDefaults()
{
    using namespace sitekeep::settings;
    mainfont = windowfont = bresponsefont = TextToFont(kDefaultFont);
    debug = false;
    buttoncmd.fill({});
    ccmdshow.fill({true, false});
    buttonstyle = 1;
    startwithsm = 1;
    antiidle = {"", 60};
    windowbuffer = 500;
    mirccpy = 1;
    updatecheck = true;
    owntextcolor = Rgb(0, 0, 255);
    servertextcolor = Rgb(0, 0, 128);
    backgroundtextcolor = Rgb(223, 223, 223);
    listbgcolor1 = listbgcolor2 = Rgb(240, 240, 240);
    listtextcolor1 = listtextcolor2 = Rgb(0, 0, 0);
    listbgfillcolor = Rgb(240, 240, 240);
    controltextcolor = Rgb(0, 0, 0);
    controlbgcolor = Rgb(240, 240, 240);
    browsercolwidth = {200, 50, 100, 50, 50, 50, 55};
    browsergrid = true;
    extUserListColwidth.assign(11, 100);
    glUserColWidth = {100, 50, 50, 50, 50};
    glMiscUserColWidth = {100, 50, 50, 50, 50};
    glGroupColWidth = {26, 104, 127};
    glSiteStatsColWidth = {106, 102};
    glSiteOnlineColWidth = {60, 145};
    rdUserColWidth = {90, 124};
    ioUserColWidth = {100, 50, 50, 50};
    traytotray = true;
    externalviewer = "C:\\Windows\\notepad.exe";
    whocommand = "WHO";
    swhocommand = "SWHO";
    usercommand = "USER";
    userscommand = "USERS";
    groupscommand = "GROUPS";
    ginfocommand = "GINFO";
    recorderWelcome = 1;
    recorderQuit = 1;
    titelbar = "[ %s ]%U[ Version: %V ]";
    InfoStr = "%D %H:%M:%S  On:%L  Idle:%I  NOOP:%N";
    lastmsgcheck = 0;
    lastmsgid = "NULL";
    lastupdatecheck = 0;
    updatecheckinterval = 7;
    passwordkey = kDefaultPasswordKey;

    opacity = 100;
    ontop = false;
    updatetime = 5;
    showown = false;
    sounddiss.clear();
    soundcon.clear();
    soundnewup.clear();
    soundnewdown.clear();
    omtoppic = "%s (%L Users Online)";

    StartPwdCheck = false;
}

bool AppSettings::LoadSettings()
{
    std::string text;
    bool fileRead = sitekeep::ReadWholeFile(SettingsPath(), text);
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
    bool fileWritten = sitekeep::WriteFileAtomically(SettingsPath(), SettingsText(), 0600);
    return flagWritten && fileWritten;
}

std::string AppSettings::SettingsText() const
{
    using namespace sitekeep::settings;
    std::string text = "V060\r\n\r\n[ Sitekeep ]\r\n";
    for (const KeyCodec& codec : MainSectionKeys())
        text += codec.key + "=" + codec.write(*this) + "\r\n";
    text += "\r\n[ Online Monitor ]\r\n";
    for (const KeyCodec& codec : MonitorSectionKeys())
        text += codec.key + "=" + codec.write(*this) + "\r\n";
    return text;
}

void AppSettings::ReadSettingsText(std::string_view text)
{
    using namespace sitekeep::settings;
    for (const auto* section : {&MainSectionKeys(), &MonitorSectionKeys()}) {
        for (const KeyCodec& codec : *section) {
            // The "=" belongs to the pattern, so that "updatecheck" is not read from the line of
            // "updatecheckinterval", nor "buttoncmd1" from "buttoncmd10", in a file edited by hand.
            std::string value = FindKeyValue(text, codec.key + "=");
            if (value != kKeyNotFound)
                codec.read(*this, value);
        }
    }
}

UserStore AppSettings::Registry() const
{
    return UserStore(programDirectory);
}

std::string AppSettings::FontToText(const FontDescription& font)
{
    return sitekeep::settings::FontToText(font);
}

FontDescription AppSettings::TextToFont(std::string_view text)
{
    return sitekeep::settings::TextToFont(text);
}

std::string AppSettings::ColorToText(uint32_t color)
{
    return sitekeep::settings::ColorToText(color);
}

uint32_t AppSettings::TextToColor(std::string_view text)
{
    return sitekeep::settings::TextToColor(text);
}
