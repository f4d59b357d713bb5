/*
 * Builds one table of every settings key in both sections. Each SettingRow binds a key name,
 * section and value type to one AppSettings member through three lambdas: a writer to line text, a
 * reader from it, and a setter of the default. The generic Row template captures the member
 * pointer, the encoder, the decoder and the default value, while the typed helpers only pick the
 * encoding and the Type tag. BuildTable lists the main section's rows first and the monitor's
 * after, each in file order, and SettingsTable keeps the result in a function-local static built
 * on the first call.
 */
#include "store/SettingsTable.h"

#include "store/AppSettings.h"
#include "store/SettingsCodec.h"
#include "store/TextScrambler.h"

namespace sitekeep::settings {

namespace {

using S = AppSettings;

// The text form of the default font. Every Font row parses it with TextToFont, so all three font
// keys share one default.
constexpr const char* kDefaultFont = "-12|0|0|0|400|0|0|0|0|1|2|1|49|Fixedsys|";

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    // Packs into the 0x00BBGGRR layout that ColorToText expects: Rgb(0, 0, 255) is 0x00FF0000.
    // Components are taken to be 0 to 255, as every call here passes.
    return r | (g << 8) | (b << 16);
}

// A row for a plain member: write and read through the value's encoding, the default by assignment.
template <typename Value>
SettingRow Row(std::string key, Section section, Type type, Value S::*member, Value value,
               std::function<std::string(const Value&)> write, std::function<Value(std::string_view)> read)
{
    // write and read are captured by value and value is copied into setDefault, so each reset
    // assigns the same default.
    return {std::move(key),
            section,
            type,
            [member, write](const S& s) { return write(s.*member); },
            [member, read](S& s, std::string_view v) { s.*member = read(v); },
            [member, value](S& s) { s.*member = value; }};
}

SettingRow Text(std::string key, std::string S::*member, std::string value, Section section = Section::Main)
{
    // Section defaults to Main; only the monitor rows pass it.
    return Row<std::string>(
        std::move(key), section, Type::Text, member, std::move(value), [](const std::string& v) { return LineSafe(v); },
        [](std::string_view v) { return std::string(v); });
}

SettingRow Number(std::string key, int32_t S::*member, int32_t value, Section section = Section::Main)
{
    // ParseDecimal32 converts to the std::function reader; malformed text reads as 0.
    return Row<int32_t>(
        std::move(key), section, Type::Number, member, value, [](const int32_t& v) { return std::to_string(v); },
        ParseDecimal32);
}

SettingRow Number(std::string key, int64_t S::*member, int64_t value)
{
    // The 64-bit form has no section parameter, so such keys are always in the main section.
    return Row<int64_t>(
        std::move(key), Section::Main, Type::Number, member, value, [](const int64_t& v) { return std::to_string(v); },
        ParseDecimal);
}

std::string FlagText(const bool& v)
{
    // Shared by both flag types: they write the same "1"/"0" and differ only in how an empty value
    // reads.
    return v ? "1" : "0";
}

SettingRow CharFlag(std::string key, bool S::*member, bool value)
{
    // CharFlag keys are main-section only; an empty value reads true.
    return Row<bool>(std::move(key), Section::Main, Type::CharFlag, member, value, FlagText, ReadCharFlag);
}

SettingRow NumberFlag(std::string key, bool S::*member, bool value, Section section = Section::Main)
{
    return Row<bool>(std::move(key), section, Type::NumberFlag, member, value, FlagText, ReadNumberFlag);
}

SettingRow Font(std::string key, FontDescription S::*member)
{
    // The default is parsed from kDefaultFont once, when the row is built, not on each reset.
    return Row<FontDescription>(std::move(key), Section::Main, Type::Font, member, TextToFont(kDefaultFont), FontToText,
                                TextToFont);
}

SettingRow Colour(std::string key, uint32_t S::*member, uint32_t value)
{
    // Colours round-trip as "R|G|B" text.
    return Row<uint32_t>(std::move(key), Section::Main, Type::Colour, member, value, ColorToText, TextToColor);
}

// The reader fills exactly as many widths as the default has.
SettingRow Widths(std::string key, std::vector<int32_t> S::*member, std::vector<int32_t> value)
{
    // The size is read before value is moved. The order in which the call's arguments are
    // evaluated is unspecified, so value.size() inside the call could see a moved-from vector.
    const size_t count = value.size();
    return Row<std::vector<int32_t>>(std::move(key), Section::Main, Type::Widths, member, std::move(value),
                                     WidthsToText, [count](std::string_view v) { return TextToWidths(v, count); });
}

SettingRow ButtonCommand(size_t i)
{
    // Key numbers are one-based; the default clears both command and caption.
    return {"buttoncmd" + std::to_string(i + 1),
            Section::Main,
            Type::ButtonCommand,
            [i](const S& s) {
                // Both parts pass through LineSafe before the join at 0xA4.
                return LineSafe(s.buttoncmd[i].command) + kPairSeparator + LineSafe(s.buttoncmd[i].caption);
            },
            [i](S& s, std::string_view v) {
                auto [command, caption] = SplitPair(v);
                // A value without the separator leaves the caption empty.
                s.buttoncmd[i] = {std::move(command), std::move(caption)};
            },
            [i](S& s) { s.buttoncmd[i] = {}; }};
}

SettingRow ButtonShow(size_t i)
{
    // The default is m true and b false, which writes as "10".
    return {"ccmdshow" + std::to_string(i + 1),
            Section::Main,
            Type::ButtonShow,
            [i](const S& s) { return std::string(s.ccmdshow[i].m ? "1" : "0") + (s.ccmdshow[i].b ? "1" : "0"); },
            [i](S& s, std::string_view v) {
                // Each flag by the character rule: a missing second character leaves B true.
                s.ccmdshow[i].m = ReadCharFlag(v);
                // The size check keeps substr from being called past the end of an empty value,
                // which would throw.
                s.ccmdshow[i].b = ReadCharFlag(v.size() < 2 ? std::string_view() : v.substr(1));
            },
            [i](S& s) {
                s.ccmdshow[i] = {true, false};
            }};
}

SettingRow AntiIdle()
{
    // The default is an empty command with interval 60; a value without a separator reads with
    // interval 0.
    return {
        "antiidle",
        Section::Main,
        Type::AntiIdle,
        [](const S& s) { return LineSafe(s.antiidle.command) + kPairSeparator + std::to_string(s.antiidle.interval); },
        [](S& s, std::string_view v) {
            auto [command, interval] = SplitPair(v);
            s.antiidle = {std::move(command), ParseDecimal32(interval)};
        },
        [](S& s) {
            s.antiidle = {"", 60};
        }};
}

std::vector<SettingRow> BuildTable()
{
    // Shared colour defaults, packed with Rgb like the literal ones below.
    const uint32_t lightGrey = Rgb(240, 240, 240);
    const uint32_t black = Rgb(0, 0, 0);
    // Same leading order as the main section: fonts, debug, every buttoncmd key, every ccmdshow
    // key.
    std::vector<SettingRow> rows = {Font("mainfont", &S::mainfont), Font("windowfont", &S::windowfont),
                                    Font("bresponsefont", &S::bresponsefont), CharFlag("debug", &S::debug, false)};
    for (size_t i = 0; i < S::kButtonCount; ++i)
        rows.push_back(ButtonCommand(i));
    for (size_t i = 0; i < S::kButtonCount; ++i)
        rows.push_back(ButtonShow(i));
    // Each Widths default sets how many widths its key reads. browsercolwidth has 7, so "1|2"
    // reads {1, 2, 0, 0, 0, 0, 0}, and extUserListColwidth has 11 widths of 100. The monitor rows
    // close the list, so the main section stays first.
    rows.insert(rows.end(), {
                                Number("buttonstyle", &S::buttonstyle, 1),
                                Number("startwithsm", &S::startwithsm, 1),
                                AntiIdle(),
                                Number("windowbuffer", &S::windowbuffer, 500),
                                Number("mirccpy", &S::mirccpy, 1),
                                CharFlag("updatecheck", &S::updatecheck, true),
                                Colour("owntextcolor", &S::owntextcolor, Rgb(0, 0, 255)),
                                Colour("servertextcolor", &S::servertextcolor, Rgb(0, 0, 128)),
                                Colour("backgroundtextcolor", &S::backgroundtextcolor, Rgb(223, 223, 223)),
                                Colour("listbgcolor1", &S::listbgcolor1, lightGrey),
                                Colour("listbgcolor2", &S::listbgcolor2, lightGrey),
                                Colour("listtextcolor1", &S::listtextcolor1, black),
                                Colour("listtextcolor2", &S::listtextcolor2, black),
                                Colour("listbgfillcolor", &S::listbgfillcolor, lightGrey),
                                Colour("controltextcolor", &S::controltextcolor, black),
                                Colour("controlbgcolor", &S::controlbgcolor, lightGrey),
                                Widths("browsercolwidth", &S::browsercolwidth, {200, 50, 100, 50, 50, 50, 55}),
                                NumberFlag("browsergrid", &S::browsergrid, true),
                                Widths("extUserListColwidth", &S::extUserListColwidth, std::vector<int32_t>(11, 100)),
                                Widths("glUserColWidth", &S::glUserColWidth, {100, 50, 50, 50, 50}),
                                Widths("glMiscUserColWidth", &S::glMiscUserColWidth, {100, 50, 50, 50, 50}),
                                Widths("glGroupColWidth", &S::glGroupColWidth, {26, 104, 127}),
                                Widths("glSiteStatsColWidth", &S::glSiteStatsColWidth, {106, 102}),
                                Widths("glSiteOnlineColWidth", &S::glSiteOnlineColWidth, {60, 145}),
                                Widths("rdUserColWidth", &S::rdUserColWidth, {90, 124}),
                                Widths("ioUserColWidth", &S::ioUserColWidth, {100, 50, 50, 50}),
                                NumberFlag("traytotray", &S::traytotray, true),
                                // Empty: files open in the desktop's default viewer.
                                Text("externalviewer", &S::externalviewer, ""),
                                Text("whocommand", &S::whocommand, "WHO"),
                                Text("swhocommand", &S::swhocommand, "SWHO"),
                                Text("usercommand", &S::usercommand, "USER"),
                                Text("userscommand", &S::userscommand, "USERS"),
                                Text("groupscommand", &S::groupscommand, "GROUPS"),
                                Text("ginfocommand", &S::ginfocommand, "GINFO"),
                                Number("recorderWelcome", &S::recorderWelcome, 1),
                                Number("recorderQuit", &S::recorderQuit, 1),
                                Number("recorderParallel", &S::recorderParallel, 4),
                                Text("titelbar", &S::titelbar, "[ %s ]%U[ Version: %V ]"),
                                Text("InfoStr", &S::InfoStr, "%D %H:%M:%S  On:%L  Idle:%I  NOOP:%N"),
                                Number("lastmsgcheck", &S::lastmsgcheck, int64_t{0}),
                                Text("lastmsgid", &S::lastmsgid, "NULL"),
                                Number("lastupdatecheck", &S::lastupdatecheck, int64_t{0}),
                                Number("updatecheckinterval", &S::updatecheckinterval, 7),
                                Text("passwordkey", &S::passwordkey, kDefaultPasswordKey),
                                Text("versionurl", &S::versionurl, ""),
                                Text("rdFixedGroups", &S::rdFixedGroups, "siteops,nukers,couriers,friends,users"),
                                NumberFlag("keyring", &S::keyring, false),

                                Number("opacity", &S::opacity, 100, Section::Monitor),
                                NumberFlag("ontop", &S::ontop, false, Section::Monitor),
                                Number("updatetime", &S::updatetime, 5, Section::Monitor),
                                NumberFlag("showown", &S::showown, false, Section::Monitor),
                                Text("sounddiss", &S::sounddiss, "", Section::Monitor),
                                Text("soundcon", &S::soundcon, "", Section::Monitor),
                                Text("soundnewup", &S::soundnewup, "", Section::Monitor),
                                Text("soundnewdown", &S::soundnewdown, "", Section::Monitor),
                                Text("omtoppic", &S::omtoppic, "%s (%L Users Online)", Section::Monitor),
                            });
    return rows;
}

} // namespace

const std::vector<SettingRow>& SettingsTable()
{
    // Built on the first call, thread-safe by the language's rule for local statics; the reference
    // stays valid for the program's life.
    static const std::vector<SettingRow> rows = BuildTable();
    return rows;
}

} // namespace sitekeep::settings
