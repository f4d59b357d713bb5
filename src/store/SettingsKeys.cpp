/*
 * Lists the keys of the settings file's two sections. Each KeyCodec pairs a key name with a writer
 * and a reader: the writer renders one AppSettings member as line text, and the reader parses the
 * text back into it. Small factories capture a pointer to member, or a button index, inside the
 * two lambdas, so each list entry is one call. Each list is built on first use into a
 * function-local static and returned by reference, and its order is the order the keys take in the
 * file.
 */
#include "store/SettingsKeys.h"

#include "store/AppSettings.h"
#include "store/SettingsCodec.h"

namespace sitekeep::settings {

namespace {

using S = AppSettings;

KeyCodec Text(std::string key, std::string S::*member)
{
    // The writer strips CR and LF, and the reader stores the text unchanged, so a value with a
    // line break comes back without it after a save and load.
    return {std::move(key), [member](const S& s) { return LineSafe(s.*member); },
            [member](S& s, std::string_view v) { s.*member = std::string(v); }};
}

KeyCodec Number(std::string key, int32_t S::*member)
{
    // The overload is chosen by the member's type; malformed text reads as 0 through
    // ParseDecimal32.
    return {std::move(key), [member](const S& s) { return std::to_string(s.*member); },
            [member](S& s, std::string_view v) { s.*member = ParseDecimal32(v); }};
}

KeyCodec Number(std::string key, int64_t S::*member)
{
    return {std::move(key), [member](const S& s) { return std::to_string(s.*member); },
            [member](S& s, std::string_view v) { s.*member = ParseDecimal(v); }};
}

KeyCodec CharFlag(std::string key, bool S::*member)
{
    // Written as "1" or "0", which ReadCharFlag reads back as written; an empty value reads as
    // true.
    return {std::move(key), [member](const S& s) { return std::string(s.*member ? "1" : "0"); },
            [member](S& s, std::string_view v) { s.*member = ReadCharFlag(v); }};
}

KeyCodec NumberFlag(std::string key, bool S::*member)
{
    // Same "1"/"0" text as CharFlag, but an empty value reads as false.
    return {std::move(key), [member](const S& s) { return std::string(s.*member ? "1" : "0"); },
            [member](S& s, std::string_view v) { s.*member = ReadNumberFlag(v); }};
}

KeyCodec Font(std::string key, FontDescription S::*member)
{
    return {std::move(key), [member](const S& s) { return FontToText(s.*member); },
            [member](S& s, std::string_view v) { s.*member = TextToFont(v); }};
}

KeyCodec Color(std::string key, uint32_t S::*member)
{
    return {std::move(key), [member](const S& s) { return ColorToText(s.*member); },
            [member](S& s, std::string_view v) { s.*member = TextToColor(v); }};
}

KeyCodec Widths(std::string key, std::vector<int32_t> S::*member, size_t count)
{
    // count is captured so every read yields exactly count widths: with count 3, "10|20" gives
    // {10, 20, 0}. The writer writes the vector as it stands.
    return {std::move(key), [member](const S& s) { return WidthsToText(s.*member); },
            [member, count](S& s, std::string_view v) { s.*member = TextToWidths(v, count); }};
}

KeyCodec ButtonCommand(size_t i)
{
    // The key number is one-based: index 0 is "buttoncmd1".
    return {"buttoncmd" + std::to_string(i + 1),
            [i](const S& s) {
                // Both parts go through LineSafe, then join at the 0xA4 separator.
                return LineSafe(s.buttoncmd[i].command) + kPairSeparator + LineSafe(s.buttoncmd[i].caption);
            },
            [i](S& s, std::string_view v) {
                // A value without the separator reads with an empty caption.
                auto [command, caption] = SplitPair(v);
                s.buttoncmd[i] = {std::move(command), std::move(caption)};
            }};
}

KeyCodec ButtonShow(size_t i)
{
    // Written as two characters, M then B: m true and b false gives "10".
    return {"ccmdshow" + std::to_string(i + 1),
            [i](const S& s) { return std::string(s.ccmdshow[i].m ? "1" : "0") + (s.ccmdshow[i].b ? "1" : "0"); },
            [i](S& s, std::string_view v) {
                // Each flag by the character rule: a missing second character leaves B true.
                s.ccmdshow[i].m = ReadCharFlag(v);
                // The size check keeps substr off an empty value, where position 1 is past the end
                // and would throw.
                s.ccmdshow[i].b = ReadCharFlag(v.size() < 2 ? std::string_view() : v.substr(1));
            }};
}

KeyCodec AntiIdle()
{
    return {
        "antiidle",
        [](const S& s) { return LineSafe(s.antiidle.command) + kPairSeparator + std::to_string(s.antiidle.interval); },
        [](S& s, std::string_view v) {
            // With no separator the interval part is empty and ParseDecimal32 makes it 0.
            auto [command, interval] = SplitPair(v);
            s.antiidle = {std::move(command), ParseDecimal32(interval)};
        }};
}

std::vector<KeyCodec> BuildMainSection()
{
    // File order: the three fonts and debug, then every buttoncmd key, then every ccmdshow key,
    // then the rest.
    std::vector<KeyCodec> keys = {Font("mainfont", &S::mainfont), Font("windowfont", &S::windowfont),
                                  Font("bresponsefont", &S::bresponsefont), CharFlag("debug", &S::debug)};
    for (size_t i = 0; i < S::kButtonCount; ++i)
        keys.push_back(ButtonCommand(i));
    for (size_t i = 0; i < S::kButtonCount; ++i)
        keys.push_back(ButtonShow(i));
    // Appended after the button keys; putting a key anywhere but the end would shift the file
    // order.
    keys.insert(keys.end(), {
                                Number("buttonstyle", &S::buttonstyle),
                                Number("startwithsm", &S::startwithsm),
                                AntiIdle(),
                                Number("windowbuffer", &S::windowbuffer),
                                Number("mirccpy", &S::mirccpy),
                                CharFlag("updatecheck", &S::updatecheck),
                                Color("owntextcolor", &S::owntextcolor),
                                Color("servertextcolor", &S::servertextcolor),
                                Color("backgroundtextcolor", &S::backgroundtextcolor),
                                Color("listbgcolor1", &S::listbgcolor1),
                                Color("listbgcolor2", &S::listbgcolor2),
                                Color("listtextcolor1", &S::listtextcolor1),
                                Color("listtextcolor2", &S::listtextcolor2),
                                Color("listbgfillcolor", &S::listbgfillcolor),
                                Color("controltextcolor", &S::controltextcolor),
                                Color("controlbgcolor", &S::controlbgcolor),
                                Widths("browsercolwidth", &S::browsercolwidth, 7),
                                NumberFlag("browsergrid", &S::browsergrid),
                                Widths("extUserListColwidth", &S::extUserListColwidth, 11),
                                Widths("glUserColWidth", &S::glUserColWidth, 5),
                                Widths("glMiscUserColWidth", &S::glMiscUserColWidth, 5),
                                Widths("glGroupColWidth", &S::glGroupColWidth, 3),
                                Widths("glSiteStatsColWidth", &S::glSiteStatsColWidth, 2),
                                Widths("glSiteOnlineColWidth", &S::glSiteOnlineColWidth, 2),
                                Widths("rdUserColWidth", &S::rdUserColWidth, 2),
                                Widths("ioUserColWidth", &S::ioUserColWidth, 4),
                                NumberFlag("traytotray", &S::traytotray),
                                Text("externalviewer", &S::externalviewer),
                                Text("whocommand", &S::whocommand),
                                Text("swhocommand", &S::swhocommand),
                                Text("usercommand", &S::usercommand),
                                Text("userscommand", &S::userscommand),
                                Text("groupscommand", &S::groupscommand),
                                Text("ginfocommand", &S::ginfocommand),
                                Number("recorderWelcome", &S::recorderWelcome),
                                Number("recorderQuit", &S::recorderQuit),
                                Text("titelbar", &S::titelbar),
                                Text("InfoStr", &S::InfoStr),
                                Number("lastmsgcheck", &S::lastmsgcheck),
                                Text("lastmsgid", &S::lastmsgid),
                                Number("lastupdatecheck", &S::lastupdatecheck),
                                Number("updatecheckinterval", &S::updatecheckinterval),
                                Text("passwordkey", &S::passwordkey),
                            });
    return keys;
}

} // namespace

const std::vector<KeyCodec>& MainSectionKeys()
{
    // Built once, on the first call. The language makes this initialisation thread-safe, and the
    // reference stays valid for the life of the program.
    static const std::vector<KeyCodec> keys = BuildMainSection();
    return keys;
}

const std::vector<KeyCodec>& MonitorSectionKeys()
{
    // The monitor keys in file order, built once like the main list.
    static const std::vector<KeyCodec> keys = {
        Number("opacity", &S::opacity),       NumberFlag("ontop", &S::ontop),
        Number("updatetime", &S::updatetime), NumberFlag("showown", &S::showown),
        Text("sounddiss", &S::sounddiss),     Text("soundcon", &S::soundcon),
        Text("soundnewup", &S::soundnewup),   Text("soundnewdown", &S::soundnewdown),
        Text("omtoppic", &S::omtoppic),
    };
    return keys;
}

} // namespace sitekeep::settings
