#pragma once

#include "store/FontDescription.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UserStore;

// The one settings record of the program, shared by reference. Member names are the keys of the
// "settings" file; the settings table (SettingsTable.h) holds each key's section, type and default.
// Colours are 0x00BBGGRR.
struct AppSettings
{
    // One command button: the command template and its caption ("buttoncmdN", stored as a pair).
    struct ButtonCommand
    {
        std::string command;
        std::string caption;
        bool operator==(const ButtonCommand&) const = default;
    };

    // Where a button's command and reply are echoed ("ccmdshowN"): M the console pane, B the browser
    // response pane.
    struct ButtonShow
    {
        bool m = false;
        bool b = false;
        bool operator==(const ButtonShow&) const = default;
    };

    // The anti-idle command and its interval in seconds ("antiidle", stored as a pair).
    struct AntiIdle
    {
        std::string command;
        int32_t interval = 0;
        bool operator==(const AntiIdle&) const = default;
    };

    static constexpr int kButtonCount = 10;

    AppSettings();

    // [ Sitekeep ] section, in file order.
    FontDescription mainfont;
    FontDescription windowfont;
    FontDescription bresponsefont;
    bool debug{};
    std::array<ButtonCommand, kButtonCount> buttoncmd; // [0] is "buttoncmd1"
    std::array<ButtonShow, kButtonCount> ccmdshow;     // [0] is "ccmdshow1"
    int32_t buttonstyle{};
    int32_t startwithsm{};
    AntiIdle antiidle;
    int32_t windowbuffer{};
    int32_t mirccpy{};
    bool updatecheck{};
    uint32_t owntextcolor{};
    uint32_t servertextcolor{};
    uint32_t backgroundtextcolor{};
    uint32_t listbgcolor1{};
    uint32_t listbgcolor2{};
    uint32_t listtextcolor1{};
    uint32_t listtextcolor2{};
    uint32_t listbgfillcolor{};
    uint32_t controltextcolor{};
    uint32_t controlbgcolor{};
    // Column widths: each list has a fixed length (7, 11, 5, 5, 3, 2, 2, 2, 4); the reader fills exactly
    // that many, missing fields as 0.
    std::vector<int32_t> browsercolwidth;
    bool browsergrid{};
    std::vector<int32_t> extUserListColwidth;
    std::vector<int32_t> glUserColWidth;
    std::vector<int32_t> glMiscUserColWidth;
    std::vector<int32_t> glGroupColWidth;
    std::vector<int32_t> glSiteStatsColWidth;
    std::vector<int32_t> glSiteOnlineColWidth;
    std::vector<int32_t> rdUserColWidth;
    std::vector<int32_t> ioUserColWidth;
    bool traytotray{};
    std::string externalviewer;
    std::string whocommand;
    std::string swhocommand;
    std::string usercommand;
    std::string userscommand;
    std::string groupscommand;
    std::string ginfocommand;
    int32_t recorderWelcome{};
    int32_t recorderQuit{};
    // How many sites the recorder plays on at once.
    int32_t recorderParallel{};
    std::string titelbar;
    std::string InfoStr;
    int64_t lastmsgcheck{}; // seconds since 1970
    std::string lastmsgid;
    int64_t lastupdatecheck{}; // seconds since 1970
    int32_t updatecheckinterval{};
    // The key of the password scrambler for the site files and the start password. Changing it makes
    // passwords stored with the old key unreadable.
    std::string passwordkey;
    // The address under which the version, download and message pages are published ("version.txt",
    // "latest.txt", "pmsgs.txt"); empty means no check ever reaches the network.
    std::string versionurl;
    // The group names the RaidenFTPD user page always offers besides the users' own, separated by ",".
    std::string rdFixedGroups;
    // Site passwords are kept in the desktop keyring instead of the site files ("Keep site passwords in
    // the desktop keyring"); turning it on or off moves them.
    bool keyring{};

    // [ Online Monitor ] section, in file order.
    int32_t opacity{};
    bool ontop{};
    int32_t updatetime{};
    bool showown{};
    std::string sounddiss;
    std::string soundcon;
    std::string soundnewup;
    std::string soundnewdown;
    std::string omtoppic;

    // Kept in the per-user store ("StartPwdCheck"), not in the file.
    bool StartPwdCheck{};

    // Run time only, never written: 1 while the command recorder records.
    int recording = 0;

    // The configuration directory and the run's private temporary directory, each ending with "/"
    // (or empty for the current directory). Not written to the file.
    std::string programDirectory;
    std::string tempDirectory;

    // True when LoadSettings found a settings file that it could not read; SaveSettings then leaves
    // the file alone. Run time only.
    bool settingsUnreadable = false;

    // Every stored member to its default; the directories and the recording flag are left alone.
    void SetDefaults();

    // Reads "StartPwdCheck" from the per-user store and then the settings file. A missing file leaves
    // the defaults and returns false.
    bool LoadSettings();
    // Writes "StartPwdCheck" and the whole settings file (through a temporary file and a rename).
    // Returns false when the file could not be written, or was not because it could not be read; the
    // old file then stays as it was.
    bool SaveSettings() const;

    // The file's text as SaveSettings writes it, and the decoding of such a text (keys not found keep
    // their current values). Used by the two above; public for the tests and the fuzzer.
    std::string SettingsText() const;
    void ReadSettingsText(std::string_view text);

    std::string SettingsPath() const { return programDirectory + "settings"; }
    // The per-user store ("registry") in the configuration directory.
    UserStore Registry() const;
};
