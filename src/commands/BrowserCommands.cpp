#include "commands/BrowserCommands.h"

namespace sitekeep {

namespace {

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string NukeCommand(const std::string& name, const std::string& multiplier, const std::string& reason)
{
    return "NUKE " + name + " " + multiplier + " " + reason;
}

std::string UnnukeCommand(const std::string& name, const std::string& reason)
{
    return "UNNUKE " + name + " " + reason;
}

std::string WipeCommand(const std::string& name)
{
    return "WIPE -r " + name;
}

std::string DeleteCommand(const std::string& name)
{
    return "DELETE " + name;
}

std::string UndupeCommand(const std::string& mask)
{
    return "UNDUPE " + mask;
}

bool IsDirectoryEntry(const std::string& name, const std::string& attributes)
{
    return name == ".." || (!attributes.empty() && attributes[0] == 'd');
}

bool IsViewableName(const std::string& name)
{
    // ".message" only as the whole name or the last extension: "x.message.desktop" is no text file, and
    // the external viewer must never be handed one.
    return EndsWith(name, ".nfo") || EndsWith(name, ".txt") || EndsWith(name, ".sfv") || EndsWith(name, ".message");
}

BrowserMenuState BrowserMenuFor(const BrowserSelection& selection)
{
    BrowserMenuState menu;
    auto noViewers = [&menu] { menu.internalViewer = menu.externalViewer = false; };
    if (selection.selected == 0) {
        noViewers();
        menu.wipe = menu.remove = menu.refresh = false;
    } else if (selection.markName == "..") {
        noViewers();
        menu.wipe = menu.remove = false;
    } else if (selection.selected > 1) {
        noViewers();
    }
    // The ".." row has no attributes, so it takes the file branch: no nukes on the parent.
    if (!selection.markAttributes.empty() && selection.markAttributes[0] == 'd')
        noViewers();
    else
        menu.nuke = menu.unnuke = false;
    if (!IsViewableName(selection.markName))
        noViewers();
    menu.download = selection.selectedFiles > 0;
    return menu;
}

} // namespace sitekeep
