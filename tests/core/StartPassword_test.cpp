/*
 * Checks the start-password gate. WriteStartPassword stores a scrambled password under "StartPwd"
 * in a UserStore, and ReadStartPassword recovers it with the same key. CheckStartPassword decides
 * whether the program may start, calling the supplied prompt only when the option is on and a
 * password is stored. The prompt returns the typed text, or nullopt for Cancel. The last test goes
 * through SaveSettings and LoadSettings, so the option and the password reach a fresh AppSettings
 * through the same directory.
 */
#include "store/StartPassword.h"

#include "store/AppSettings.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using sitekeep::test::TempDir;

// Each case gets its own directory and store, so a password stored by one case never reaches the
// next; the prompt counter shows whether the user was asked at all.
TEST(StartPassword, CheckCases)
{
    struct Case
    {
        const char* what;
        bool option;
        std::optional<std::string> stored; // nothing: "StartPwd" never written
        std::optional<std::string> typed;  // nothing: Cancel
        bool prompted;
        bool passes;
    } cases[] = {
        {"option off", false, "secret", "wrong", false, true},
        {"option on, no password stored", true, std::nullopt, std::nullopt, false, true},
        {"right password", true, "secret", "secret", true, true},
        {"wrong password", true, "secret", "secreT", true, false},
        {"different case", true, "Secret", "secret", true, false},
        {"cancel", true, "secret", std::nullopt, true, false},
        {"empty password, empty answer", true, "", "", true, true},
        {"empty password, cancel", true, "", std::nullopt, true, false},
        {"empty password, some answer", true, "", "x", true, false},
        {"prefix only", true, "secret", "secre", true, false},
        {"bytes beyond ASCII", true, "p\xC3\xA4ss\xE9\x80", "p\xC3\xA4ss\xE9\x80", true, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        AppSettings settings;
        settings.programDirectory = dir.Path();
        settings.StartPwdCheck = c.option;
        UserStore store = settings.Registry();
        // Only cases with a stored value write one. A never-written value is not the same as a
        // stored empty password, which still prompts and accepts only an empty answer.
        if (c.stored) {
            ASSERT_TRUE(WriteStartPassword(store, settings.passwordkey, *c.stored));
        }
        int prompts = 0;
        // The lambda counts its calls and returns c.typed as given, so nullopt acts as Cancel and
        // fails even when the stored password is empty.
        bool passes = CheckStartPassword(store, settings, [&] {
            ++prompts;
            return c.typed;
        });
        EXPECT_EQ(prompts, c.prompted ? 1 : 0) << c.what;
        EXPECT_EQ(passes, c.passes) << c.what;
    }
}

TEST(StartPassword, StoredScrambledWithTheSettingsKey)
{
    TempDir dir;
    UserStore store(dir.Path());
    // Before any write, reading gives nullopt rather than an empty string.
    EXPECT_EQ(ReadStartPassword(store, kDefaultPasswordKey), std::nullopt);

    // An empty password is kept as an empty value and reads back as empty, unlike the
    // never-written case.
    ASSERT_TRUE(WriteStartPassword(store, kDefaultPasswordKey, ""));
    EXPECT_EQ(store.ReadValue("StartPwd"), "");
    EXPECT_EQ(ReadStartPassword(store, kDefaultPasswordKey), "");

    ASSERT_TRUE(WriteStartPassword(store, "custom-key", "hunter2"));
    // The stored text equals ScramblePassword with the same key, and reading with that key gives
    // back the plain password.
    EXPECT_EQ(store.ReadValue("StartPwd"), ScramblePassword("hunter2", "custom-key"));
    EXPECT_EQ(ReadStartPassword(store, "custom-key"), "hunter2");
    // The scrambled form is expected to hold an 'X' and not to contain the plain text anywhere.
    EXPECT_NE(store.ReadValue("StartPwd")->find('X'), std::string::npos);
    EXPECT_EQ(store.ReadValue("StartPwd")->find("hunter2"), std::string::npos);
}

TEST(StartPassword, SettingsAndPasswordWrittenTogetherGateTheNextStart)
{
    // What the settings window's OK does, then what the next start does.
    TempDir dir;
    AppSettings written;
    written.programDirectory = dir.Path();
    written.StartPwdCheck = true;
    ASSERT_TRUE(written.SaveSettings());
    UserStore store = written.Registry();
    ASSERT_TRUE(WriteStartPassword(store, written.passwordkey, "open sesame"));

    AppSettings next;
    next.programDirectory = dir.Path();
    // LoadSettings reads what SaveSettings wrote in the same programDirectory, so Registry() opens
    // the store that holds the password.
    next.LoadSettings();
    ASSERT_TRUE(next.StartPwdCheck);
    EXPECT_TRUE(CheckStartPassword(next.Registry(), next, [] { return std::string("open sesame"); }));
    // The comparison is case sensitive: changing only the first letter fails.
    EXPECT_FALSE(CheckStartPassword(next.Registry(), next, [] { return std::string("Open sesame"); }));
}
