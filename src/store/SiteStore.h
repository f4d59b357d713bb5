#pragma once

#include "store/SiteEntry.h"
#include "store/TextScrambler.h"

#include <functional>
#include <string>
#include <vector>

// The two files of a store.
enum class SiteFile
{
    Sites,      // "sites", the stored sites
    QuickSites, // "qsites", the quick-connect history
};

// One site's password changing place (between the site file and the desktop keyring): applied only
// while the site still holds the old pair, so that a change made meanwhile by another process wins.
struct PasswordPlaceChange
{
    int32_t id = -1;
    std::string oldPassw;
    std::string oldKeyring;
    std::string newPassw;
    std::string newKeyring;
};

// The operator's stored sites and the quick-connect history, persisted in the files "sites" and
// "qsites" of the configuration directory. Other processes (the CLI, a second window) change the same
// files, so every change takes the file's lock, re-reads the file, applies itself to what is there
// and writes the whole file back: no process erases another's sites. Ids only go up: the highest id
// ever given is kept beside the list ("sites.nextid"), so an id that another process may still hold
// is never given to another site.
class SiteStore
{
public:
    // directory is a path that ends with "/" (or is empty for the current directory). key scrambles
    // the stored passwords (the "passwordkey" setting).
    explicit SiteStore(std::string directory, std::string key = kDefaultPasswordKey);

    // Append with a new id (the given id is ignored) and rewrite the file. Return false when the file
    // could not be written; the site stays in the list.
    bool AddSite(SiteEntry site);
    bool AddQuickSite(SiteEntry site);
    // Finds the site with site.id and replaces every field; an id that is not in the file (never
    // there, or removed by another process) changes and writes nothing and gives false.
    bool UpdateSite(const SiteEntry& site);
    // Removes the site with that id, if any, and rewrites the file; false when it was not written. Once
    // written, the site's extended user cache goes too.
    bool DeleteSite(int32_t id);
    // Reads both files again, for a window that opens on the lists after another process changed them.
    void Reload();
    // Under the file's lock: applies every change whose site still holds its old pair and writes the
    // file. The ids of the sites changed; none when nothing applied or the file could not be written.
    std::vector<int32_t> ChangePasswordPlaces(SiteFile file, const std::vector<PasswordPlaceChange>& changes);
    std::vector<SiteEntry> Entries(SiteFile file) const;

    SiteEntry GetSiteByIndex(int index) const;
    SiteEntry GetQuickSiteByIndex(int index) const;
    SiteEntry GetSiteById(int32_t id) const;
    int GetSiteCount() const { return static_cast<int>(m_sites.entries.size()); }
    int GetQuickSiteCount() const { return static_cast<int>(m_quickSites.entries.size()); }

    const std::string& Directory() const { return m_directory; }

private:
    struct List
    {
        std::vector<SiteEntry> entries;
        std::string fileName;
        // False while the file exists but could not be read: writing would lose the sites it holds.
        bool writable = true;
        bool locked = false; // while a change runs under the file's lock
    };

    List& ListOf(SiteFile file);
    // Reads the file into list; false when there is no file (the list is then empty).
    bool Read(List& list) const;
    void Load(List& list);
    // Under the list's lock: re-reads the file, lets change work on the fresh list (it returns false
    // when there is nothing to write) and writes the result. Without the lock the change still applies
    // to the list in memory, and nothing is written.
    bool Rewrite(List& list, const std::function<bool(List&)>& change);
    bool Save(const List& list) const;
    // A new id for list, which must be locked: above every id in the file and every id given before.
    int32_t TakeNextId(const List& list) const;

    std::string m_directory;
    std::string m_key;
    List m_sites;
    List m_quickSites;
};

// Serialises a list in the byte format of "sites" and "qsites", and reads it back.
std::string FormatSiteFile(const std::vector<SiteEntry>& sites, const std::string& key);
std::vector<SiteEntry> ParseSiteFile(const std::string& bytes, const std::string& key);

// True when "settings", "sites" or "qsites" in directory exists with a first line other than "V060".
bool CheckOldFiles(const std::string& directory);
