/*
 * Keeps the start password as the "StartPwd" value of a UserStore, scrambled with the given key.
 * CheckStartPassword reads it back through ReadStartPassword, so a value written with a different
 * key will not match.
 */
#include "store/StartPassword.h"

#include "store/AppSettings.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"

namespace {

constexpr const char* kStartPwdValue = "StartPwd";

} // namespace

std::optional<std::string> ReadStartPassword(const UserStore& store, const std::string& key)
{
    std::optional<std::string> stored = store.ReadValue(kStartPwdValue);
    if (!stored)
        return std::nullopt;
    return UnscramblePassword(*stored, key);
}

bool WriteStartPassword(UserStore& store, const std::string& key, const std::string& password)
{
    return store.WriteValue(kStartPwdValue, ScramblePassword(password, key));
}

bool CheckStartPassword(const UserStore& store, const AppSettings& settings, const PasswordPrompt& prompt)
{
    if (!settings.StartPwdCheck)
        return true;
    std::optional<std::string> expected = ReadStartPassword(store, settings.passwordkey);
    if (!expected)
        return true;
    std::optional<std::string> typed = prompt();
    // A cancelled prompt gives false. A stored empty password matches only an empty answer.
    return typed && *typed == *expected;
}
