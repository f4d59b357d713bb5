/*
 * Works out, from a command line the person typed, which refreshes it calls for. Raw mode gives
 * nothing, and otherwise the first of three keyword groups found anywhere in the lowercased text
 * picks a fixed set of values.
 */
#include "net/TypedCommandRefresh.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kGlftpd = 101;
constexpr int kRaidenftpd = 102;
constexpr int kIoftpd = 103;

// True only for the three daemon constants above; any other daemonType gives false.
bool HasUserPages(int daemonType)
{
    return daemonType == kGlftpd || daemonType == kRaidenftpd || daemonType == kIoftpd;
}

} // namespace

TypedCommandRefresh TypedCommandRefreshFor(const std::string& text, bool rawMode, int daemonType)
{
    TypedCommandRefresh result;
    if (rawMode)
        return result;
    // A lowercase copy lets "CHGRP" match like "chgrp". tolower gets an unsigned char because a
    // negative char value is undefined for it.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto contains = [&lower](const char* word) { return lower.find(word) != std::string::npos; };

    // "gadduser" holds "adduser", so the order of the rules matters.
    if (contains("chgrp") || contains("grpdel") || contains("gadduser") || contains("deluser")) {
        result = {true, true, true, true, false, true, true, daemonType};
        // This overrides the value given in the aggregate above, following the daemon type.
        result.fill = HasUserPages(daemonType);
    } else if (contains("grpadd")) {
        // Unlike the other two rules, the last value here is kGlftpd whatever daemonType is.
        result = {true, false, true, false, daemonType == kGlftpd, false, true, kGlftpd};
    } else if (contains("adduser")) {
        result = {true, true, false, true, false, true, false, daemonType};
        result.fill = HasUserPages(daemonType);
    }
    // Text that matches no rule returns the default result.
    return result;
}
