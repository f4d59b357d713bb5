#pragma once

#include "secrets/KeyringPlace.h"

#include <chrono>
#include <string>

namespace sitekeep::secrets {

// How a keyring operation ended.
enum class KeyringStatus
{
    Ok,
    NoService, // no D-Bus session, or no Secret Service (nor KWallet) on it: a bare server, an SSH session
    Locked,    // the keyring stayed locked: its unlock prompt was cancelled, or could not be shown
    NotFound,  // no entry at that place
    TimedOut,  // no answer within the wait
    Failed,    // anything else; detail says what the service said
};

struct KeyringResult
{
    KeyringStatus status = KeyringStatus::Failed;
    std::string password; // Read only
    std::string detail;   // the service's own words when it failed
    bool Ok() const { return status == KeyringStatus::Ok; }
};

// The desktop keyring through QtKeychain (the Secret Service on Linux), one blocking call at a time.
// Each call runs a local event loop until the service answers or the wait runs out, so it must be made
// on the main thread of a QCoreApplication or QApplication. That loop leaves user input alone but keeps
// painting: a window stays drawn while the keyring's own unlock prompt waits for the person.
class Keyring
{
public:
    // Long enough to type the keyring's password at its prompt.
    static constexpr std::chrono::milliseconds kDefaultWait{std::chrono::minutes(2)};

    explicit Keyring(std::chrono::milliseconds wait = kDefaultWait) : m_wait(wait) {}

    KeyringResult Read(const KeyringPlace& place) const;
    KeyringResult Write(const KeyringPlace& place, const std::string& password) const;
    KeyringResult Remove(const KeyringPlace& place) const;

    // Whether a keyring service can be reached on the session bus (running, or started on demand).
    static bool ServiceReachable();

private:
    std::chrono::milliseconds m_wait;
};

// One line for status and detail, such as "no keyring service is running".
std::string DescribeKeyringStatus(const KeyringResult& result);

} // namespace sitekeep::secrets
