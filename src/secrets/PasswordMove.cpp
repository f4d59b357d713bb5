/*
 * Moves site passwords between the site files and the keyring in two passes. Run reloads the store
 * and picks the sites of both files that NeedsMove. For each site, Prepare reads the current
 * password (from the keyring when the site names a place) and writes it to its new place, filling
 * a PasswordPlaceChange, and no site file is touched in this pass. Then each file gets its changes
 * in one ChangePasswordPlaces call, and only the ids it returns count as moved. Entries left
 * behind go to DropUnnamed, which after another reload removes only those that no site of either
 * file names.
 */
#include "secrets/PasswordMove.h"

#include <algorithm>
#include <set>

namespace sitekeep::secrets {

namespace {

// Out of the keyring, any site with a keyring value counts, even one that does not parse. Into the
// keyring, a site counts when it has a file password, or when its place parses and the name
// differs from its current EntryName. A site with neither password nor place never counts.
bool NeedsMove(bool into, const SiteEntry& site)
{
    if (!into)
        return !site.keyring.empty();
    if (site.keyring.empty())
        return !site.passw.empty();
    // Already in the keyring: moved again only when the entry's name no longer says which site it is.
    const std::optional<KeyringPlace> place = KeyringPlace::Parse(site.keyring);
    return place && place->name != KeyringPlace::EntryName(site);
}

// After these the next sites would fail the same way, each perhaps after a prompt or a wait.
bool StopsTheRest(KeyringStatus status)
{
    // NotFound and Failed concern one site only, so the move goes on after them.
    return status == KeyringStatus::NoService || status == KeyringStatus::Locked || status == KeyringStatus::TimedOut;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

std::string MoveReport::Summary() const
{
    // For example "1 site password moved" or "0 site passwords moved".
    std::string text = std::to_string(moved) + (moved == 1 ? " site password moved" : " site passwords moved");
    if (!failed.empty()) {
        text += "; " + std::to_string(failed.size()) +
                (failed.size() == 1 ? " stayed where it was: " : " stayed where they were: ");
        for (size_t i = 0; i < failed.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += Quoted(failed[i].site) + " (" + failed[i].reason + ")";
        }
    }
    if (stopped)
        text += "; stopped before the rest";
    if (!leftInKeyring.empty())
        text += "; " + std::to_string(leftInKeyring.size()) +
                " keyring entries no longer needed could not be removed (the passwords are in the site files)";
    return text;
}

KeyringResult PasswordMove::Prepare(bool into, const SiteEntry& site, PasswordPlaceChange& change) const
{
    // The change carries the site's current values beside the new ones.
    change.id = site.id;
    change.oldPassw = site.passw;
    change.oldKeyring = site.keyring;
    std::string password = site.passw;
    if (!site.keyring.empty()) {
        const std::optional<KeyringPlace> place = KeyringPlace::Parse(site.keyring);
        // A keyring value that does not parse is reported as NotFound, with no keyring call.
        if (!place)
            return {KeyringStatus::NotFound, {}, {}};
        KeyringResult read = m_keyring.Read(*place);
        if (!read.Ok())
            return read;
        password = std::move(read.password);
    }
    // Moving out writes nothing to the keyring here; the old entry is removed after the site file
    // has changed.
    if (!into) {
        change.newPassw = password;
        change.newKeyring.clear();
        return {KeyringStatus::Ok, {}, {}};
    }
    // A fresh key each time: an entry that another site still names is never written over.
    const KeyringPlace place = KeyringPlace::ForSite(site);
    // When the write fails, change gets no new values and Run does not use it.
    KeyringResult written = m_keyring.Write(place, password);
    if (written.Ok()) {
        change.newPassw.clear();
        change.newKeyring = place.Text();
    }
    return written;
}

MoveReport PasswordMove::Run(bool into, const Progress& progress)
{
    MoveReport report;
    m_store.Reload();
    struct Item
    {
        SiteFile file;
        SiteEntry site;
    };
    std::vector<Item> items;
    // Each site is copied into items, so later reloads of the store leave these copies alone.
    for (SiteFile file : {SiteFile::Sites, SiteFile::QuickSites})
        for (const SiteEntry& site : m_store.Entries(file))
            if (NeedsMove(into, site))
                items.push_back({file, site});

    const int total = static_cast<int>(items.size());
    std::vector<std::pair<Item, PasswordPlaceChange>> ready;
    std::optional<KeyringResult> giveUp;
    for (int i = 0; i < total; ++i) {
        const SiteEntry& site = items[static_cast<size_t>(i)].site;
        // The callback comes before each site with i done so far; stopping leaves the remaining
        // sites out of failed.
        if (progress && !progress(i, total, site.name)) {
            report.stopped = true;
            break;
        }
        // After a status that StopsTheRest, each later site is reported with that same reason and
        // no keyring call, so there are no more prompts or waits. For example, when the second of
        // four sites times out, the third and fourth are also reported as "did not answer in
        // time".
        if (giveUp) {
            report.failed.push_back({site.name, DescribeKeyringStatus(*giveUp)});
            continue;
        }
        PasswordPlaceChange change;
        const KeyringResult result = Prepare(into, site, change);
        if (!result.Ok()) {
            report.failed.push_back({site.name, DescribeKeyringStatus(result)});
            if (StopsTheRest(result.status))
                giveUp = result;
            continue;
        }
        ready.emplace_back(items[static_cast<size_t>(i)], std::move(change));
    }

    // The site files change only now, for the passwords that reached their new place.
    std::vector<std::string> oldPlaces; // no longer named by a moved site
    // Each file gets all its changes in one call, and a file with none is not written.
    for (SiteFile file : {SiteFile::Sites, SiteFile::QuickSites}) {
        std::vector<PasswordPlaceChange> changes;
        for (const auto& [item, change] : ready)
            if (item.file == file)
                changes.push_back(change);
        if (changes.empty())
            continue;
        const std::vector<int32_t> applied = m_store.ChangePasswordPlaces(file, changes);
        for (const auto& [item, change] : ready) {
            if (item.file != file)
                continue;
            // An id missing from applied means the file was not written or the site had changed
            // meanwhile.
            if (std::find(applied.begin(), applied.end(), change.id) != applied.end()) {
                ++report.moved;
                if (!change.oldKeyring.empty())
                    oldPlaces.push_back(change.oldKeyring);
                continue;
            }
            report.failed.push_back(
                {item.site.name, "the site file could not be written, or the site was changed meanwhile"});
            if (!change.newKeyring.empty())
                oldPlaces.push_back(change.newKeyring); // written for nothing
        }
    }
    // This runs only after both files have been written, so no place is removed while a file still
    // depends on it.
    DropUnnamed(oldPlaces, &report);
    return report;
}

void PasswordMove::DropUnnamed(const std::vector<std::string>& places, MoveReport* report)
{
    if (places.empty())
        return;
    // The reload makes named reflect the files as ChangePasswordPlaces left them.
    m_store.Reload();
    std::set<std::string> named;
    for (SiteFile file : {SiteFile::Sites, SiteFile::QuickSites})
        for (const SiteEntry& site : m_store.Entries(file))
            named.insert(site.keyring);
    // The set drops duplicates, so each place is tried once.
    for (const std::string& text : std::set<std::string>(places.begin(), places.end())) {
        const std::optional<KeyringPlace> place = KeyringPlace::Parse(text);
        // A place any site still names is kept, and a value that does not parse is skipped.
        if (!place || named.count(text))
            continue;
        const KeyringResult removed = m_keyring.Remove(*place);
        // An entry already gone counts as removed; report may be null, as from ForgetRemoved.
        if (!removed.Ok() && removed.status != KeyringStatus::NotFound && report)
            report->leftInKeyring.push_back(place->name);
    }
}

int PasswordMove::Pending(bool intoKeyring)
{
    m_store.Reload();
    int count = 0;
    for (SiteFile file : {SiteFile::Sites, SiteFile::QuickSites})
        for (const SiteEntry& site : m_store.Entries(file))
            count += NeedsMove(intoKeyring, site) ? 1 : 0;
    return count;
}

MoveReport PasswordMove::IntoKeyring(const Progress& progress)
{
    return Run(true, progress);
}

MoveReport PasswordMove::OutOfKeyring(const Progress& progress)
{
    return Run(false, progress);
}

void PasswordMove::ForgetRemoved(const SiteEntry& site)
{
    // Called without a report, so a failed removal goes unrecorded.
    if (!site.keyring.empty())
        DropUnnamed({site.keyring});
}

} // namespace sitekeep::secrets
