/*
 * Picks the list reload that a typed SITE command calls for by finding a command word anywhere in
 * its lowercased text. Raw mode, and text with none of the words, give an all-false result.
 */
#include "commands/TypedCommandRefresh.h"

#include <algorithm>
#include <cctype>

using sitekeep::Daemon;
using sitekeep::HasUserPages;

TypedCommandRefresh TypedCommandRefreshFor(const std::string& text, bool rawMode, Daemon daemonType)
{
    TypedCommandRefresh result;
    if (rawMode)
        return result;
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto contains = [&lower](const char* word) { return lower.find(word) != std::string::npos; };

    // "gadduser" holds "adduser", so the order of the rules matters.
    if (contains("chgrp") || contains("grpdel") || contains("gadduser") || contains("deluser")) {
        // The fields are set in declaration order. fill then follows whether the daemon has user
        // pages, so on G6 only the lists are reloaded.
        result = {true, true, true, true, false, true, true, daemonType};
        result.fill = HasUserPages(daemonType);
    } else if (contains("grpadd")) {
        result = {true, false, true, false, daemonType == Daemon::GlFtpd, false, true, Daemon::GlFtpd};
    } else if (contains("adduser")) {
        result = {true, true, false, true, false, true, false, daemonType};
        result.fill = HasUserPages(daemonType);
    }
    return result;
}
