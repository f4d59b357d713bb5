#pragma once

#include "secrets/KeyringPlace.h"
#include "store/SiteEntry.h"

#include <optional>
#include <string>

namespace sitekeep::test {

// What the keyring tests do to the Secret Service that tests/support/keyring-session started for them,
// beside the program: look at an entry as another program sees it, and lock or unlock the keyring.
struct KeyringSession
{
    // A stored site on 127.0.0.1 with the fields a keyring entry's name is made of.
    static SiteEntry Site(const std::string& name, const std::string& password, const std::string& user = "demo",
                          const std::string& port = "2121");
    // The entry's label and secret as secret-tool (libsecret's own tool) finds them by their attributes;
    // nothing when there is no such entry.
    struct Seen
    {
        std::string label;
        std::string secret;
    };
    static std::optional<Seen> Look(const secrets::KeyringPlace& place);
    // Locks the default collection over D-Bus, as the keyring's manager or a screen lock does.
    static bool Lock();
    // Unlocks it again with the test password (a new daemon takes over the session's keyring); for
    // processes started afterwards.
    static bool Unlock();
};

} // namespace sitekeep::test
