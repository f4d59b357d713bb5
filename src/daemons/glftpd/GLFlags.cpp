/*
 * Holds the table of glftpd user flags and converts between a flag string and per-flag check
 * boxes. Split and Join map flag characters to positions in the table, plus leftover custom
 * characters. Difference turns an old and a new flag string into a "+added-removed" change text.
 */
#include "daemons/glftpd/GLFlags.h"

namespace sitekeep {

const std::array<GLFlag, GLFlags::kCount>& GLFlags::All()
{
    // The order of this table sets the index that Split and Join use for checked, so reordering it
    // changes which box means which flag.
    static constexpr std::array<GLFlag, kCount> kFlags = {{
        {'1', "[1] Siteop", "SITEOP"},
        {'2', "[2] Group Admin", "GADMIN"},
        {'3', "[3] Group Lock", "GLOCK"},
        {'4', "[4] Exempt", "EXEMPT"},
        {'5', "[5] Color", "COLOR"},
        {'6', "[6] Deleted", "DELETED"},
        {'7', "[7] Useredit", "USEREDIT"},
        {'8', "[8] Anonymous", "ANONYMOUS"},
        {'A', "[A] Nuke", "NUKE"},
        {'B', "[B] Unnuke", "UNNUKE"},
        {'C', "[C] Undupe", "UNDUPE"},
        {'D', "[D] Kick", "KICK"},
        {'E', "[E] Kill", "KILL"},
        {'F', "[F] Take", "TAKE"},
        {'G', "[G] Give", "GIVE"},
        {'H', "[H] Users", "USERS"},
        {'I', "[I] idler", "IDLER"},
    }};
    return kFlags;
}

void GLFlags::Split(std::string_view flags, std::array<bool, kCount>& checked, std::string& custom)
{
    std::string rest(flags);
    for (size_t i = 0; i < All().size(); ++i) {
        const char flag = All()[i].flag;
        checked[i] = rest.find(flag) != std::string::npos;
        // Every copy is erased, so a repeated flag is not left in custom: "113AZ" checks 1, 3 and
        // A and leaves "Z".
        std::erase(rest, flag);
    }
    custom = rest;
}

std::string GLFlags::Join(const std::array<bool, kCount>& checked, std::string_view custom)
{
    std::string flags;
    for (size_t i = 0; i < All().size(); ++i)
        if (checked[i])
            flags += All()[i].flag;
    // Custom characters follow the table flags in typed order with blanks dropped: 1 checked and
    // custom "Z Y" give "1ZY".
    for (char c : custom)
        if (c != ' ')
            flags += c;
    return flags;
}

std::string GLFlags::Difference(std::string_view oldFlags, std::string_view newFlags)
{
    std::string added;
    std::string removed;
    // Each changed flag is listed once: old "13" and new "344" give "+4-1", and equal strings give
    // an empty text.
    for (char c : newFlags)
        if (oldFlags.find(c) == std::string_view::npos && added.find(c) == std::string::npos)
            added += c;
    for (char c : oldFlags)
        if (newFlags.find(c) == std::string_view::npos && removed.find(c) == std::string::npos)
            removed += c;
    std::string value;
    if (!added.empty())
        value += "+" + added;
    if (!removed.empty())
        value += "-" + removed;
    return value;
}

} // namespace sitekeep
