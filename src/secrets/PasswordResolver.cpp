/*
 * Finds a site's password before a logon. An empty keyring value means the site file's passw is
 * used as it is; any other value is parsed into a KeyringPlace and read from the keyring. A
 * failure comes back as the keyring status plus one message naming the site, the cause and the
 * advice Advice picks for that status. WithPassword wraps Resolve for callers that want a ready
 * SiteEntry copy.
 */
#include "secrets/PasswordResolver.h"

namespace sitekeep::secrets {

namespace {

// Maps a failure status to the advice clause that ends the message; any status without its own
// case gets the general advice.
std::string Advice(KeyringStatus status)
{
    switch (status) {
    case KeyringStatus::NoService:
        return "connect from your desktop session, where the keyring runs, or turn off \"Keep site passwords "
               "in the desktop keyring\" there to move the passwords back into the site files";
    case KeyringStatus::Locked:
        return "unlock the keyring and connect again";
    case KeyringStatus::NotFound:
        return "enter the site's password again in the site manager";
    case KeyringStatus::TimedOut:
        return "unlock the keyring or check that its service runs, then connect again";
    default:
        return "check the keyring service and connect again";
    }
}

} // namespace

ResolvedPassword PasswordResolver::Resolve(const SiteEntry& site) const
{
    ResolvedPassword resolved;
    // With no keyring value the status stays Ok and the message empty, even when passw itself is
    // empty.
    if (site.keyring.empty()) {
        resolved.password = site.passw;
        return resolved;
    }
    const std::string what = "the password of site \"" + site.name + "\"";
    const std::optional<KeyringPlace> place = KeyringPlace::Parse(site.keyring);
    // A value that does not parse is reported as NotFound without reading the keyring at all.
    if (!place) {
        resolved.status = KeyringStatus::NotFound;
        resolved.message = what + " is in no keyring entry the site file can name (\"" + site.keyring +
                           "\"): " + Advice(KeyringStatus::NotFound);
        return resolved;
    }
    const KeyringResult read = m_keyring.Read(*place);
    // The status is copied before the Ok test, so a failed read keeps the keyring's own reason.
    resolved.status = read.status;
    if (read.Ok()) {
        resolved.password = read.password;
        return resolved;
    }
    resolved.message = what + " is in the desktop keyring (\"" + place->name +
                       "\"), which could not give it: " + DescribeKeyringStatus(read) + "; " + Advice(read.status);
    return resolved;
}

std::optional<SiteEntry> PasswordResolver::WithPassword(const SiteEntry& site, std::string& message) const
{
    ResolvedPassword resolved = Resolve(site);
    message = resolved.message;
    if (!resolved.password)
        return std::nullopt;
    SiteEntry withPassword = site;
    withPassword.passw = std::move(*resolved.password);
    return withPassword;
}

} // namespace sitekeep::secrets
