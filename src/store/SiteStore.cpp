#include "store/SiteStore.h"

#include "store/AtomicFile.h"
#include "store/ConfigPaths.h"
#include "store/FileLock.h"
#include "store/KeyValue.h"
#include "store/LineFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <set>

using sitekeep::FileLock;
using sitekeep::PathExists;
using sitekeep::ReadWholeFile;
using sitekeep::WriteFileAtomically;

namespace {

constexpr const char* kVersionLine = "V060";

// Values are stored one per line, so a line break inside one would split the record.
std::string OneLine(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

// Decimal text as a number; text that is not a number gives 0.
int32_t ToInt(const std::string& text)
{
    int32_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

bool ParseId(const std::string& text, int32_t& id)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::string FormatSiteFile(const std::vector<SiteEntry>& sites, const std::string& key)
{
    std::string out = std::string(kVersionLine) + "\r\n";
    for (const SiteEntry& s : sites) {
        out += '#';
        out += std::to_string(s.id);
        out += "\r\n";
    }
    for (const SiteEntry& s : sites) {
        const std::string id = std::to_string(s.id);
        auto line = [&](const char* name, const std::string& value) {
            out += id + ":" + name + "=" + OneLine(value) + "\r\n";
        };
        line("name", s.name);
        line("ip", s.ip);
        line("port", s.port);
        line("user", s.user);
        line("passw", ScramblePassword(s.passw, key));
        line("ftpd", s.ftpd);
        line("aidle", std::to_string(s.aidle));
        line("passive", std::to_string(s.passive));
        line("defPath", s.defPath);
        line("security", sitekeep::SecurityName(s.security));
        line("keyring", s.keyring);
        line("pipelined", std::to_string(s.pipelined));
        line("pipelineWindow", std::to_string(s.pipelineWindow));
    }
    return out;
}

std::vector<SiteEntry> ParseSiteFile(const std::string& bytes, const std::string& key)
{
    std::vector<SiteEntry> sites;
    LineFile file;
    file.OpenText(bytes);
    if (!file.ReadLine()) // the version line; only CheckOldFiles looks at it
        return sites;
    std::vector<std::string> idTexts;
    std::string body;
    bool inHeader = true;
    while (std::optional<std::string> line = file.ReadLine()) {
        if (inHeader && !line->empty() && (*line)[0] == '#') {
            idTexts.push_back(line->substr(1));
            continue;
        }
        inHeader = false;
        body += *line;
        body += '\n';
    }
    std::set<int32_t> seen;
    for (const std::string& idText : idTexts) {
        SiteEntry s;
        // An id that is not a number, or one already taken, cannot be written back faithfully.
        if (!ParseId(idText, s.id) || s.id < 0 || !seen.insert(s.id).second)
            continue;
        auto value = [&](const char* name, std::string& field) {
            std::string v = FindKeyValue(body, idText + ":" + name);
            if (v != kKeyNotFound)
                field = v;
        };
        value("name", s.name);
        value("ip", s.ip);
        value("port", s.port);
        value("user", s.user);
        std::string passw;
        value("passw", passw);
        s.passw = UnscramblePassword(passw, key);
        value("ftpd", s.ftpd);
        std::string number;
        value("aidle", number);
        s.aidle = ToInt(number);
        number.clear();
        value("passive", number);
        s.passive = ToInt(number);
        value("defPath", s.defPath);
        std::string security;
        value("security", security);
        // A name this program does not know is no reason to connect with less: it stays TLS.
        s.security = sitekeep::SecurityFromName(security).value_or(sitekeep::Security::ExplicitTls);
        value("keyring", s.keyring);
        // Written after the others; a file from before them keeps the defaults (on, the default window).
        number = "1";
        value("pipelined", number);
        s.pipelined = ToInt(number) != 0 ? 1 : 0;
        number.clear();
        value("pipelineWindow", number);
        const int32_t window = ToInt(number);
        s.pipelineWindow =
            window >= 1 ? std::min(window, SiteEntry::kMaxPipelineWindow) : SiteEntry::kDefaultPipelineWindow;
        sites.push_back(std::move(s));
    }
    return sites;
}

SiteStore::SiteStore(std::string directory, std::string key) : m_directory(std::move(directory)), m_key(std::move(key))
{
    m_sites.fileName = "sites";
    m_quickSites.fileName = "qsites";
    Load(m_sites);
    Load(m_quickSites);
}

bool SiteStore::Read(List& list) const
{
    const std::string path = m_directory + list.fileName;
    if (!PathExists(path)) {
        list.entries.clear();
        list.writable = true;
        return false;
    }
    std::string bytes;
    list.writable = ReadWholeFile(path, bytes); // never overwrite sites that could not be read
    if (list.writable)
        list.entries = ParseSiteFile(bytes, m_key);
    return true;
}

void SiteStore::Load(List& list)
{
    if (Read(list))
        return;
    // A new store starts with an empty file, unless another process wrote the first one meanwhile.
    const std::string path = m_directory + list.fileName;
    Rewrite(list, [&](List&) { return !PathExists(path); });
}

void SiteStore::Reload()
{
    Read(m_sites);
    Read(m_quickSites);
}

bool SiteStore::Rewrite(List& list, const std::function<bool(List&)>& change)
{
    const FileLock lock(m_directory + list.fileName);
    list.locked = lock.Locked();
    if (list.locked)
        Read(list);
    const bool changed = change(list);
    list.locked = false;
    return changed && lock.Locked() && Save(list);
}

bool SiteStore::Save(const List& list) const
{
    if (!list.writable)
        return false;
    return WriteFileAtomically(m_directory + list.fileName, FormatSiteFile(list.entries, m_key), 0600);
}

int32_t SiteStore::TakeNextId(const List& list) const
{
    const std::string markPath = m_directory + list.fileName + ".nextid";
    std::string mark;
    ReadWholeFile(markPath, mark);
    int64_t next = std::max(ToInt(mark), 0);
    for (const SiteEntry& s : list.entries)
        next = std::max<int64_t>(next, int64_t{s.id} + 1);
    if (next >= std::numeric_limits<int32_t>::max()) {
        // Only a file edited by hand gets here; the lowest free id is then the one left to give.
        std::set<int32_t> used;
        for (const SiteEntry& s : list.entries)
            used.insert(s.id);
        next = 0;
        while (used.count(static_cast<int32_t>(next)))
            ++next;
    }
    // Written before the list: should the list fail to be written, the id is still spent, since this
    // process keeps the site in memory under it. Without the lock the mark is left alone, as another
    // process may be raising it.
    if (list.locked)
        WriteFileAtomically(markPath, std::to_string(next + 1) + "\n", 0600);
    return static_cast<int32_t>(next);
}

bool SiteStore::AddSite(SiteEntry site)
{
    return Rewrite(m_sites, [&](List& list) {
        site.id = TakeNextId(list);
        list.entries.push_back(std::move(site));
        return true;
    });
}

bool SiteStore::AddQuickSite(SiteEntry site)
{
    return Rewrite(m_quickSites, [&](List& list) {
        site.id = TakeNextId(list);
        list.entries.push_back(std::move(site));
        return true;
    });
}

bool SiteStore::UpdateSite(const SiteEntry& site)
{
    return Rewrite(m_sites, [&](List& list) {
        auto it =
            std::find_if(list.entries.begin(), list.entries.end(), [&](const SiteEntry& s) { return s.id == site.id; });
        if (it == list.entries.end())
            return false;
        *it = site;
        return true;
    });
}

bool SiteStore::DeleteSite(int32_t id)
{
    bool found = false;
    const bool written = Rewrite(m_sites, [&](List& list) {
        found = std::erase_if(list.entries, [&](const SiteEntry& s) { return s.id == id; }) > 0;
        return found;
    });
    if (!found)
        return true; // not in the file (any more): nothing to remove
    if (!written)
        return false;
    // The id is never given again, but its cache would stay behind.
    std::remove(sitekeep::ExtCachePath(m_directory, id).c_str());
    return true;
}

SiteStore::List& SiteStore::ListOf(SiteFile file)
{
    return file == SiteFile::Sites ? m_sites : m_quickSites;
}

std::vector<SiteEntry> SiteStore::Entries(SiteFile file) const
{
    return file == SiteFile::Sites ? m_sites.entries : m_quickSites.entries;
}

std::vector<int32_t> SiteStore::ChangePasswordPlaces(SiteFile file, const std::vector<PasswordPlaceChange>& changes)
{
    std::vector<int32_t> applied;
    const bool written = Rewrite(ListOf(file), [&](List& list) {
        for (const PasswordPlaceChange& change : changes) {
            for (SiteEntry& site : list.entries) {
                // A site changed by another process since the move read it keeps that change.
                if (site.id != change.id || site.passw != change.oldPassw || site.keyring != change.oldKeyring)
                    continue;
                site.passw = change.newPassw;
                site.keyring = change.newKeyring;
                applied.push_back(site.id);
            }
        }
        return !applied.empty();
    });
    if (!written)
        applied.clear();
    return applied;
}

SiteEntry SiteStore::GetSiteByIndex(int index) const
{
    if (index < 0 || index >= GetSiteCount())
        return SiteEntry{};
    return m_sites.entries[static_cast<size_t>(index)];
}

SiteEntry SiteStore::GetQuickSiteByIndex(int index) const
{
    if (index < 0 || index >= GetQuickSiteCount())
        return SiteEntry{};
    return m_quickSites.entries[static_cast<size_t>(index)];
}

SiteEntry SiteStore::GetSiteById(int32_t id) const
{
    for (const SiteEntry& s : m_sites.entries)
        if (s.id == id)
            return s;
    return SiteEntry{};
}

bool CheckOldFiles(const std::string& directory)
{
    bool old = false;
    for (const char* name : {"settings", "sites", "qsites"}) {
        std::string bytes;
        if (!PathExists(directory + name))
            continue;
        if (!ReadWholeFile(directory + name, bytes)) {
            continue; // unreadable: the loaders keep their hands off it
        }
        std::string first;
        for (char c : bytes) {
            if (c == '\n')
                break;
            if (c != '\0')
                first.push_back(c);
        }
        if (!first.empty() && first.back() == '\r')
            first.pop_back();
        if (first != kVersionLine)
            old = true;
    }
    return old;
}
