#pragma once

#include "store/SiteEntry.h"

#include <string>
#include <vector>

// The decisions of the site manager and quick connect that do not need a window.

// The daemon choice list: "glFTPD", "RaidenFTPD", "G6", "IOFTPD" as quick connect shows them, or sorted
// without regard to case (G6, glFTPD, IOFTPD, RaidenFTPD) as the site manager and the new-site window do.
std::vector<std::string> DaemonChoices(bool sorted);

// The index of the first choice that begins with ftpd, compared without regard to case; -1 when none
// does or ftpd is empty (a site without a daemon shows none).
int FindDaemonChoice(const std::vector<std::string>& choices, const std::string& ftpd);

// The fields of the site form, as a set of bits.
enum class SiteFieldSet : unsigned
{
    None = 0,
    Name = 1u << 0,
    Ip = 1u << 1,
    Port = 1u << 2,
    User = 1u << 3,
    Password = 1u << 4,
    Daemon = 1u << 5,
    RemotePath = 1u << 6,
    AntiIdle = 1u << 7,
    Passive = 1u << 8,
    Security = 1u << 9,
    Pipelining = 1u << 10, // "Pipelined queries" and its window
};

constexpr SiteFieldSet operator|(SiteFieldSet a, SiteFieldSet b)
{
    return static_cast<SiteFieldSet>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool Contains(SiteFieldSet set, SiteFieldSet field)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(field)) != 0;
}

// The site manager's "fields differ from the working copy": any field of the site form (name,
// address, port, user, password, daemon, remote path, the two check boxes, security) but those in
// ignored. The id is no field of the form.
bool SiteFieldsDiffer(const SiteEntry& stored, const SiteEntry& fields, SiteFieldSet ignored = SiteFieldSet::None);

// Whether a quick connect adds a history entry: the same comparison without the name and remote path
// (quick connect has neither) and passive mode, or none was chosen.
bool QuickConnectAddsHistory(const SiteEntry* chosen, const SiteEntry& typed);

// The site-name prompt refuses an empty name and a name that is one space.
bool IsValidSiteName(const std::string& name);
