#pragma once

#include <functional>
#include <optional>
#include <string>

class UserStore;
struct AppSettings;

// The start password lives in the per-user store as "StartPwd", scrambled like the site passwords. An
// empty password is stored as an empty value; a missing value means that no password is set.
std::optional<std::string> ReadStartPassword(const UserStore& store, const std::string& key);
bool WriteStartPassword(UserStore& store, const std::string& key, const std::string& password);

// Asks for the typed password; nothing when the operator cancelled.
using PasswordPrompt = std::function<std::optional<std::string>()>;

// The check before the main window shows. With "StartPwdCheck" on and a password stored, prompt runs
// once and the answer must match byte for byte. Returns false when the program must end (wrong answer
// or Cancel); true when it may go on, including when there was nothing to ask.
bool CheckStartPassword(const UserStore& store, const AppSettings& settings, const PasswordPrompt& prompt);
