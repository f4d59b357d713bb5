#pragma once

#include "secrets/Keyring.h"
#include "store/SiteStore.h"

#include <functional>
#include <string>
#include <vector>

namespace sitekeep::secrets {

// What a move did: how many passwords changed place, and each site whose password stayed where it was.
struct MoveReport
{
    struct Failure
    {
        std::string site;   // the site's name ("Sites" and "Quick connect" lists alike)
        std::string reason; // one line
    };
    int moved = 0;
    std::vector<Failure> failed;
    bool stopped = false; // the progress callback asked to stop
    // Keyring entries that were no longer needed but could not be removed (their password is in the file).
    std::vector<std::string> leftInKeyring;

    bool Complete() const { return failed.empty() && !stopped; }
    // "3 site passwords moved; 1 stayed where it was: "A" (the keyring stayed locked ...)", one line.
    std::string Summary() const;
};

// Moves every stored-site and quick-connect password into the desktop keyring or back into the site
// files. Nothing is lost on the way: a password is written to its new place first, then the site file
// is changed under its lock (only where no other process changed the site meanwhile), and only then is
// the old copy dropped. A move that fails for some sites leaves their passwords where they were,
// readable, and names them in the report. The start password is not a site password and stays.
// Runs on the main thread, as Keyring does.
class PasswordMove
{
public:
    // Called before each site with the number done so far, the total and the site's name; false stops
    // the move between two sites (the passwords moved so far are kept in their new place).
    using Progress = std::function<bool(int done, int total, const std::string& site)>;

    PasswordMove(SiteStore& store, const Keyring& keyring) : m_store(store), m_keyring(keyring) {}

    // Also gives a site already in the keyring a new entry when its name, user, host or port changed,
    // so that the keyring's manager shows what it is.
    MoveReport IntoKeyring(const Progress& progress = {});
    MoveReport OutOfKeyring(const Progress& progress = {});
    // How many sites of both files (read again) a move that way would take up.
    int Pending(bool intoKeyring);

    // After a site was removed from the store: drops its keyring entry unless another site still names it.
    void ForgetRemoved(const SiteEntry& site);
    // Removes the entries of these "keyring" values that no site of either file names any more (sites
    // deleted or given a new password meanwhile); those that could not be removed go to report.
    void DropUnnamed(const std::vector<std::string>& places, MoveReport* report = nullptr);

private:
    MoveReport Run(bool into, const Progress& progress);
    // Writes one site's password to its new place (reading it first from the keyring when it is there);
    // the change that the site file then needs, or the failed result.
    KeyringResult Prepare(bool into, const SiteEntry& site, PasswordPlaceChange& change) const;

    SiteStore& m_store;
    Keyring m_keyring;
};

} // namespace sitekeep::secrets
