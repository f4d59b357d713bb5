#pragma once

#include "secrets/Keyring.h"
#include "store/SiteEntry.h"

#include <optional>
#include <string>

namespace sitekeep::secrets {

// What a logon needs: the site's password, or why there is none.
struct ResolvedPassword
{
    std::optional<std::string> password;
    KeyringStatus status = KeyringStatus::Ok; // of the keyring read; Ok when the file holds the password
    // One line naming the site, what went wrong and what to do; empty with a password.
    std::string message;
};

// The one place where a stored site's password is found before a logon: the site file, or the desktop
// keyring when the site's "keyring" value names an entry there. The desktop program, sitekeep-cli and
// the monitor all ask here, so none of them ever sends an empty password because a keyring read
// failed.
//
// Call it on the main thread of a QCoreApplication (the CLI) or a QApplication (the desktop program)
// before any worker thread that needs the password starts: a keyring read runs a local event loop,
// during which a locked keyring shows its own unlock prompt and the program's windows keep painting.
// Cancel at that prompt gives KeyringStatus::Locked, which the caller treats as "not connected".
class PasswordResolver
{
public:
    explicit PasswordResolver(const Keyring& keyring = Keyring()) : m_keyring(keyring) {}

    ResolvedPassword Resolve(const SiteEntry& site) const;
    // The site with its password in passw; nothing when Resolve found none (message then says why).
    std::optional<SiteEntry> WithPassword(const SiteEntry& site, std::string& message) const;

private:
    Keyring m_keyring;
};

} // namespace sitekeep::secrets
