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

// The site manager's "fields differ from the working copy": name, address, port, user, password,
// daemon, remote path and the two check boxes.
bool SiteFieldsDiffer(const SiteEntry& stored, const SiteEntry& fields);

// Whether a quick connect adds a history entry: the typed address, port, user, password, daemon or
// anti-idle flag differ from the chosen history entry, or none was chosen. Passive mode alone does not.
bool QuickConnectAddsHistory(const SiteEntry* chosen, const SiteEntry& typed);

// The site-name prompt refuses an empty name and a name that is one space.
bool IsValidSiteName(const std::string& name);
