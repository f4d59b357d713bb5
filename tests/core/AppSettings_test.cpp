/*
 * Tests AppSettings' settings file: the exact bytes of the defaults, a round trip of every stored
 * member, defaults from missing or near-empty files, refusal to overwrite a file that could not be
 * read, reading rules for single keys, keys matched on their own line only, separators and
 * non-ASCII text in paired values, line breaks in values, the start-password flag kept scrambled
 * in the user store, and the saved file's mode. Each test works in a TempDir given to the settings
 * as programDirectory.
 */
#include "store/AppSettings.h"

#include "store/AtomicFile.h"
#include "store/SettingsCodec.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using sitekeep::ReadWholeFile;
using sitekeep::WriteFileAtomically;
using sitekeep::test::TempDir;

namespace {

// The whole file that the defaults produce, written out by hand from the key list.
std::string DefaultFile()
{
    // The expected bytes come from test data, so any change to keys, order or line ends shows as a
    // mismatch.
    return sitekeep::test::DataFile("settings/default");
}

AppSettings InDirectory(const TempDir& dir)
{
    AppSettings settings;
    // Loading and saving both go through programDirectory, so records made here read and write the
    // same "settings" file in dir.
    settings.programDirectory = dir.Path();
    return settings;
}

// A settings record with every stored member away from its default.
AppSettings Changed(const TempDir& dir)
{
    AppSettings s = InDirectory(dir);
    // A font in the file's "|"-separated text form, read by TextToFont.
    s.mainfont = sitekeep::settings::TextToFont("-16|0|0|0|700|1|0|1|0|3|2|1|49|DejaVu Sans Mono|");
    s.windowfont.faceName = "Noto Sans";
    s.bresponsefont.weight = 300;
    s.debug = true;
    for (int i = 0; i < AppSettings::kButtonCount; ++i) {
        s.buttoncmd[i] = {"SITE CMD" + std::to_string(i), "Caption " + std::to_string(i)};
        // The flags vary by index so mixed-up buttons show: 0 gives {true, true}, 1 {false,
        // false}, 2 {true, false}, 3 {false, true}.
        s.ccmdshow[i] = {i % 2 == 0, i % 3 == 0};
    }
    s.buttonstyle = 4;
    s.startwithsm = 0;
    s.antiidle = {"NOOP", 45};
    s.windowbuffer = 2000;
    s.mirccpy = 0;
    s.updatecheck = false;
    s.owntextcolor = 0x00112233;
    s.servertextcolor = 0x00445566;
    s.backgroundtextcolor = 0x00000000;
    s.listbgcolor1 = 0x00FFFFFF;
    s.listbgcolor2 = 0x00010203;
    s.listtextcolor1 = 0x00ABCDEF;
    s.listtextcolor2 = 0x00FEDCBA;
    s.listbgfillcolor = 0x00102030;
    s.controltextcolor = 0x00405060;
    s.controlbgcolor = 0x00708090;
    s.browsercolwidth = {1, 2, 3, 4, 5, 6, 7};
    s.browsergrid = false;
    s.extUserListColwidth = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    s.glUserColWidth = {1, 2, 3, 4, 5};
    s.glMiscUserColWidth = {5, 4, 3, 2, 1};
    s.glGroupColWidth = {7, 8, 9};
    // A negative and a zero width, to see such values survive the file.
    s.glSiteStatsColWidth = {-1, 0};
    s.glSiteOnlineColWidth = {33, 44};
    s.rdUserColWidth = {55, 66};
    s.ioUserColWidth = {9, 8, 7, 6};
    s.traytotray = false;
    s.externalviewer = "/usr/bin/mousepad";
    s.whocommand = "WHO2";
    s.swhocommand = "SWHO2";
    s.usercommand = "USER2";
    s.userscommand = "USERS2";
    s.groupscommand = "GROUPS2";
    s.ginfocommand = "GINFO2";
    s.recorderWelcome = 0;
    s.recorderQuit = 0;
    s.titelbar = "%s";
    s.InfoStr = "%L";
    s.lastmsgcheck = 4102444800; // after 2038
    s.lastmsgid = "msg-17";
    s.lastupdatecheck = -5;
    s.updatecheckinterval = 0;
    s.passwordkey = "other-key";
    s.versionurl = "https://example.org/sitekeep/";
    s.rdFixedGroups = "admins,vip";
    s.opacity = 55;
    s.ontop = true;
    s.updatetime = 3;
    s.showown = true;
    s.sounddiss = "/snd/a b.wav";
    s.soundcon = "c.wav";
    s.soundnewup = "d.wav";
    s.soundnewdown = "e.wav";
    s.omtoppic = "%s";
    s.StartPwdCheck = true;
    return s;
}

void ExpectSameStored(const AppSettings& a, const AppSettings& b)
{
    // The whole settings text covers every member written to the file; StartPwdCheck is checked
    // apart since it is kept outside it.
    EXPECT_EQ(a.SettingsText(), b.SettingsText());
    EXPECT_EQ(a.StartPwdCheck, b.StartPwdCheck);
}

} // namespace

TEST(AppSettings, DefaultsWriteTheExactFile)
{
    TempDir dir;
    AppSettings settings = InDirectory(dir);
    ASSERT_TRUE(settings.SaveSettings());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir.File("settings"), bytes));
    // The head is checked first so a wrong version line, line end or section header shows plainly
    // before the full comparison.
    const std::string start = "V060\r\n\r\n[ Sitekeep ]\r\nmainfont=";
    EXPECT_EQ(bytes.substr(0, start.size()), start);
    EXPECT_EQ(bytes, DefaultFile());
}

TEST(AppSettings, SaveAndLoadKeepEveryMember)
{
    TempDir dir;
    AppSettings saved = Changed(dir);
    // Guards the test: a record equal to the defaults would pass the round trip without proving
    // anything.
    ASSERT_NE(saved.SettingsText(), DefaultFile());
    ASSERT_TRUE(saved.SaveSettings());

    AppSettings loaded = InDirectory(dir);
    ASSERT_TRUE(loaded.LoadSettings());
    ExpectSameStored(loaded, saved);
    // These members are also compared directly, beyond their text form.
    EXPECT_EQ(loaded.mainfont, saved.mainfont);
    EXPECT_EQ(loaded.buttoncmd, saved.buttoncmd);
    EXPECT_EQ(loaded.ccmdshow, saved.ccmdshow);
    EXPECT_EQ(loaded.antiidle, saved.antiidle);
    EXPECT_EQ(loaded.lastmsgcheck, 4102444800);
    EXPECT_EQ(loaded.passwordkey, "other-key");

    // Defaults are applied before loading, so loading again gives the same record.
    loaded.SetDefaults();
    ASSERT_TRUE(loaded.LoadSettings());
    ExpectSameStored(loaded, saved);
}

TEST(AppSettings, MissingFileOrOnlyTheVersionLineGivesDefaults)
{
    TempDir dir;
    AppSettings defaults = InDirectory(dir);
    AppSettings missing = InDirectory(dir);
    // A missing file makes LoadSettings return false but leaves the defaults in place.
    EXPECT_FALSE(missing.LoadSettings());
    ExpectSameStored(missing, defaults);

    // A bare version line with or without its line end, an empty file, and an older version with
    // only a section header all load as success with defaults.
    for (const char* text : {"V060\r\n", "V060", "", "V050\r\n[ Sitekeep ]\r\n"}) {
        ASSERT_TRUE(WriteFileAtomically(dir.File("settings"), text));
        AppSettings loaded = InDirectory(dir);
        EXPECT_TRUE(loaded.LoadSettings());
        ExpectSameStored(loaded, defaults);
    }
}

TEST(AppSettings, UnreadableFileIsNeverOverwritten)
{
    // A file that exists but fails to read (even for root): a link to this process's memory.
    TempDir dir;
    ASSERT_EQ(::symlink("/proc/self/mem", dir.File("settings").c_str()), 0);
    AppSettings settings = InDirectory(dir);
    EXPECT_FALSE(settings.LoadSettings());
    // The failed read is remembered, and SaveSettings then refuses, so the link checked below is
    // still there.
    EXPECT_TRUE(settings.settingsUnreadable);
    settings.debug = true;
    EXPECT_FALSE(settings.SaveSettings());
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(dir.File("settings").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the unreadable file was replaced";

    // A missing file is no reason to hold back.
    TempDir fresh;
    AppSettings created = InDirectory(fresh);
    // A missing file also fails to load, but does not set the flag, and saving creates the file.
    EXPECT_FALSE(created.LoadSettings());
    EXPECT_FALSE(created.settingsUnreadable);
    EXPECT_TRUE(created.SaveSettings());
}

TEST(AppSettings, ReadingRulesOfSingleKeys)
{
    // Each case reads one line after the version line into a fresh record and checks one member.
    struct Case
    {
        std::string line;
        std::function<bool(const AppSettings&)> check;
    } cases[] = {
        {"debug=", [](const AppSettings& s) { return s.debug; }},
        {"debug=0", [](const AppSettings& s) { return !s.debug; }},
        {"debug=no", [](const AppSettings& s) { return s.debug; }},
        {"browsergrid=", [](const AppSettings& s) { return !s.browsergrid; }},
        {"browsergrid=00", [](const AppSettings& s) { return !s.browsergrid; }},
        {"browsergrid=2", [](const AppSettings& s) { return s.browsergrid; }},
        {"ccmdshow3=0", [](const AppSettings& s) { return !s.ccmdshow[2].m && s.ccmdshow[2].b; }},
        {"ccmdshow3=", [](const AppSettings& s) { return s.ccmdshow[2].m && s.ccmdshow[2].b; }},
        {"ccmdshow3=01", [](const AppSettings& s) { return !s.ccmdshow[2].m && s.ccmdshow[2].b; }},
        {"owntextcolor=255|0|0", [](const AppSettings& s) { return s.owntextcolor == 0x000000FF; }},
        {"browsercolwidth=10|20|",
         [](const AppSettings& s) { return s.browsercolwidth == std::vector<int32_t>{10, 20, 0, 0, 0, 0, 0}; }},
        {"glGroupColWidth=1|2|3|4|5|", [](const AppSettings& s) { return s.glGroupColWidth.size() == 3; }},
        {"windowbuffer=lots", [](const AppSettings& s) { return s.windowbuffer == 0; }},
        {"antiidle=NOOP",
         [](const AppSettings& s) { return s.antiidle.command == "NOOP" && s.antiidle.interval == 0; }},
        {"antiidle=\xA4"
         "30",
         [](const AppSettings& s) { return s.antiidle.command.empty() && s.antiidle.interval == 30; }},
        {"mainfont=-20|", [](const AppSettings& s) { return s.mainfont.height == -20 && s.mainfont.faceName.empty(); }},
        {"lastmsgid=", [](const AppSettings& s) { return s.lastmsgid.empty(); }},
        {"unknownkey=1\r\nopacity=20", [](const AppSettings& s) { return s.opacity == 20; }},
    };
    // The cases show the rules: for debug only "0" gives false; browsergrid is true for a nonzero
    // number and false for an empty value or "00"; ccmdshow sets m from its first character and
    // leaves b true when the second is missing; width lists are padded with zeros or cut to their
    // length; a non-number reads as 0; the 0xA4 byte splits antiidle into command and interval;
    // unknown keys are skipped.
    for (const Case& c : cases) {
        AppSettings settings;
        settings.ReadSettingsText("V060\r\n" + c.line + "\r\n");
        EXPECT_TRUE(c.check(settings)) << c.line;
    }
}

TEST(AppSettings, HandReorderedFileReadsEveryKeyFromItsOwnLine)
{
    // Keys that hide inside other keys come after them, and key names appear inside values.
    const std::string text = "V060\r\n"
                             "swhocommand=SW\r\n"
                             "whocommand=W\r\n"
                             "lastupdatecheck=99\r\n"
                             "updatecheckinterval=0\r\n"
                             "updatecheck=0\r\n"
                             "buttoncmd10=ten\xA4T\r\n"
                             "buttoncmd1=one\xA4O\r\n"
                             "ccmdshow10=11\r\n"
                             "ccmdshow1=00\r\n"
                             "titelbar=debug=1 opacity=5\r\n"
                             "[ Online Monitor ]\r\n"
                             "opacity=40\r\n";
    // Keys must match whole: swhocommand must not set whocommand, updatecheck not lastupdatecheck
    // or updatecheckinterval, buttoncmd1 not buttoncmd10; "debug=1" inside titelbar's value sets
    // nothing; and opacity still reads after the "[ Online Monitor ]" header.
    AppSettings s;
    s.ReadSettingsText(text);
    EXPECT_EQ(s.whocommand, "W");
    EXPECT_EQ(s.swhocommand, "SW");
    EXPECT_FALSE(s.updatecheck);
    EXPECT_EQ(s.lastupdatecheck, 99);
    EXPECT_EQ(s.updatecheckinterval, 0);
    // Button numbers count from 1 in the file: buttoncmd1 is index 0, buttoncmd10 index 9.
    EXPECT_EQ(s.buttoncmd[0], (AppSettings::ButtonCommand{"one", "O"}));
    EXPECT_EQ(s.buttoncmd[9], (AppSettings::ButtonCommand{"ten", "T"}));
    EXPECT_EQ(s.ccmdshow[0], (AppSettings::ButtonShow{false, false}));
    EXPECT_EQ(s.ccmdshow[9], (AppSettings::ButtonShow{true, true}));
    EXPECT_FALSE(s.debug);
    EXPECT_EQ(s.opacity, 40);
    EXPECT_EQ(s.titelbar, "debug=1 opacity=5");
}

TEST(AppSettings, PairsKeepSeparatorsAndUtf8)
{
    TempDir dir;
    AppSettings saved = InDirectory(dir);
    saved.buttoncmd[0] = {"SITE NUKE a|b = c", "Nuke | = it"};
    // 0xA4 bytes inside UTF-8 sequences, after 0xC2 and at the end of a three-byte sequence, are
    // not taken for the pair's separator.
    saved.buttoncmd[1] = {"SITE M\xC3\xA4rz \xC2\xA4", "K\xC3\xA4se \xE2\x82\xA4"};
    saved.buttoncmd[2] = {"SITE caf\xE9", "th\xE9"}; // Latin-1 text from an older file
    saved.buttoncmd[3] = {"cut\xA4here", "tail"};    // a free 0xA4 in a command cannot survive
    saved.antiidle = {"STAT \xC3\xA4", 15};
    ASSERT_TRUE(saved.SaveSettings());
    AppSettings loaded = InDirectory(dir);
    ASSERT_TRUE(loaded.LoadSettings());
    EXPECT_EQ(loaded.buttoncmd[0], saved.buttoncmd[0]);
    EXPECT_EQ(loaded.buttoncmd[1], saved.buttoncmd[1]);
    EXPECT_EQ(loaded.buttoncmd[2], saved.buttoncmd[2]);
    // The first free 0xA4 splits the pair, so the command ends before it and the caption takes the
    // rest, separator included.
    EXPECT_EQ(loaded.buttoncmd[3], (AppSettings::ButtonCommand{"cut", "here\xA4tail"}));
    EXPECT_EQ(loaded.antiidle, saved.antiidle);
}

TEST(AppSettings, LineBreaksInValuesCannotAddKeys)
{
    // lastmsgid comes from a web page; a line break in it must not become a key of its own.
    TempDir dir;
    AppSettings saved = InDirectory(dir);
    saved.lastmsgid = "42\r\nexternalviewer=/tmp/evil\r\n";
    saved.buttoncmd[0] = {"A\nopacity=1", "B\rC"};
    saved.titelbar = "x\n";
    ASSERT_TRUE(saved.SaveSettings());
    AppSettings loaded = InDirectory(dir);
    ASSERT_TRUE(loaded.LoadSettings());
    // Line breaks are removed rather than kept, so the text after them stays inside lastmsgid's
    // value and externalviewer keeps the saved record's value.
    EXPECT_EQ(loaded.lastmsgid, "42externalviewer=/tmp/evil");
    EXPECT_EQ(loaded.externalviewer, saved.externalviewer);
    EXPECT_EQ(loaded.buttoncmd[0], (AppSettings::ButtonCommand{"Aopacity=1", "BC"}));
    // The saved record's opacity; the "opacity=1" inside a command was not read as a key.
    EXPECT_EQ(loaded.opacity, 100);
    EXPECT_EQ(loaded.titelbar, "x");
}

TEST(AppSettings, StartPasswordFlagIsScrambledInTheUserStore)
{
    TempDir dir;
    AppSettings saved = InDirectory(dir);
    saved.StartPwdCheck = true;
    ASSERT_TRUE(saved.SaveSettings());
    // The flag is kept in the user store as "1" scrambled with the default key, and never in the
    // settings file.
    std::optional<std::string> stored = saved.Registry().ReadValue("StartPwdCheck");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, ScramblePassword("1", kDefaultPasswordKey));
    EXPECT_EQ(UnscramblePassword(*stored, kDefaultPasswordKey), "1");
    std::string file;
    ASSERT_TRUE(ReadWholeFile(dir.File("settings"), file));
    EXPECT_EQ(file.find("StartPwdCheck"), std::string::npos);

    AppSettings loaded = InDirectory(dir);
    loaded.LoadSettings();
    EXPECT_TRUE(loaded.StartPwdCheck);

    saved.StartPwdCheck = false;
    ASSERT_TRUE(saved.SaveSettings());
    // Loading into a record that already holds true gives false, so the load replaces the flag
    // rather than only setting it.
    loaded.LoadSettings();
    EXPECT_FALSE(loaded.StartPwdCheck);
}

TEST(AppSettings, StartPasswordFlagReadingRules)
{
    struct Case
    {
        std::optional<std::string> clear; // nothing: no value in the store
        bool flag;
    } cases[] = {{std::nullopt, false}, {"0", false}, {"1", true}, {"", true}, {"00", true}, {"yes", true}};
    // Only no stored value or a stored "0" gives false; any other text, such as "00" or "yes",
    // turns the check on.
    for (const Case& c : cases) {
        TempDir dir;
        if (c.clear) {
            ASSERT_TRUE(UserStore(dir.Path()).WriteValue("StartPwdCheck", ScramblePassword(*c.clear)));
        }
        AppSettings loaded = InDirectory(dir);
        loaded.LoadSettings();
        EXPECT_EQ(loaded.StartPwdCheck, c.flag) << c.clear.value_or("(none)");
    }
}

TEST(AppSettings, StartPasswordFlagUsesTheKeyFromTheFile)
{
    TempDir dir;
    AppSettings saved = InDirectory(dir);
    saved.passwordkey = "k3y-from-file";
    // Storing false under a changed key shows that the flag is read with passwordkey as loaded
    // from the file, since only a stored "0" reads as false.
    saved.StartPwdCheck = false;
    ASSERT_TRUE(saved.SaveSettings());
    AppSettings loaded = InDirectory(dir);
    loaded.LoadSettings();
    EXPECT_EQ(loaded.passwordkey, "k3y-from-file");
    EXPECT_FALSE(loaded.StartPwdCheck);
}

TEST(AppSettings, SavedFileIsPrivateAndAFailedSaveIsReported)
{
    TempDir dir;
    AppSettings settings = InDirectory(dir);
    ::umask(0022);
    ASSERT_TRUE(settings.SaveSettings());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(dir.File("settings").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // it holds the password key

    // Saving into a directory that does not exist fails and does not create it.
    settings.programDirectory = dir.Path() + "missing/";
    EXPECT_FALSE(settings.SaveSettings());
    EXPECT_FALSE(sitekeep::PathExists(dir.File("missing")));
}
