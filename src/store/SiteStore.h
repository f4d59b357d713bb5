#pragma once

#include "store/SiteEntry.h"
#include "store/TextScrambler.h"

#include <string>
#include <vector>

// The operator's stored sites and the quick-connect history, persisted in the files "sites" and
// "qsites" of the configuration directory. Every change rewrites the whole file at once.
class SiteStore
{
public:
    // directory is a path that ends with "/" (or is empty for the current directory). key scrambles
    // the stored passwords (the "passwordkey" setting).
    explicit SiteStore(std::string directory, std::string key = kDefaultPasswordKey);

    // Append with the next free id of the list (the given id is ignored) and rewrite the file. Return
    // false when the file could not be written; the site stays in the list.
    bool AddSite(SiteEntry site);
    bool AddQuickSite(SiteEntry site);
    // Finds the site with site.id and replaces every field; an absent id changes and writes nothing.
    bool UpdateSite(const SiteEntry& site);
    // Removes the site with that id, if any, and rewrites the file; false when it was not written. Once
    // written, the site's extended user cache goes too.
    bool DeleteSite(int32_t id);

    SiteEntry GetSiteByIndex(int index) const;
    SiteEntry GetQuickSiteByIndex(int index) const;
    SiteEntry GetSiteById(int32_t id) const;
    int GetSiteCount() const { return static_cast<int>(m_sites.entries.size()); }
    int GetQuickSiteCount() const { return static_cast<int>(m_quickSites.entries.size()); }

    // Rewrite a file from its list. Return false when it was not written: the disk refused, or the
    // file existed but could not be read at start, so writing would lose the sites it holds.
    bool SaveSites();
    bool SaveQuickSites();

    const std::string& Directory() const { return m_directory; }

private:
    struct List
    {
        std::vector<SiteEntry> entries;
        std::string fileName;
        bool writable = true;
    };

    void Load(List& list);
    bool Save(const List& list) const;
    static int32_t NextId(const List& list);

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
