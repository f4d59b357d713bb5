#pragma once

#include <string>

// The site commands of the remote browser's context menu and which of its items can be chosen. The
// commands name an entry of the current remote directory; the connection puts "SITE " in front.
namespace sitekeep {

std::string NukeCommand(const std::string& name, const std::string& multiplier, const std::string& reason);
std::string UnnukeCommand(const std::string& name, const std::string& reason);
// Recursive for files and directories alike.
std::string WipeCommand(const std::string& name);
std::string DeleteCommand(const std::string& name);
std::string UndupeCommand(const std::string& mask);

// True when element i of a listing is a directory: the ".." entry, or attributes starting with "d".
bool IsDirectoryEntry(const std::string& name, const std::string& attributes);
// A name the viewers show: ending in ".nfo", ".txt", ".sfv" or ".message" (lower case only).
bool IsViewableName(const std::string& name);

// The list's state when its context menu opens: how many rows are selected, the row at the selection
// mark (the current row; empty texts when there is none) and how many of the selected rows are plain
// files (not "..", not directories).
struct BrowserSelection
{
    int selected = 0;
    std::string markName;
    std::string markAttributes;
    int selectedFiles = 0;
};

// Which items of the context menu can be chosen.
struct BrowserMenuState
{
    bool nuke = true;
    bool unnuke = true;
    bool wipe = true;
    bool remove = true; // "Delete"
    bool undupe = true;
    bool internalViewer = true;
    bool externalViewer = true;
    bool download = true; // "Download to..."
    bool refresh = true;

    bool operator==(const BrowserMenuState&) const = default;
};

BrowserMenuState BrowserMenuFor(const BrowserSelection& selection);

} // namespace sitekeep
