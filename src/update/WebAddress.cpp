/*
 * Decides whether a string may be fetched or opened as a web address, and appends a page name to
 * the base address. The check is textual only: a case-insensitive scheme prefix and a host part
 * that is not empty. No full URL parsing or name lookup is done.
 */
#include "update/WebAddress.h"

#include <algorithm>
#include <strings.h>

namespace sitekeep::update {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test comes first, so strncasecmp never compares past the end of text.
    return text.size() >= prefix.size() && ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

} // namespace

bool IsWebAddress(std::string_view address)
{
    const bool blankOrControl = std::any_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Covers space, tab, CR, LF and every other control byte, and DEL.
        return byte <= 0x20 || byte == 0x7F;
    });
    if (blankOrControl)
        return false;
    std::string_view rest;
    if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else
        return false;
    // The host is what comes before the first "/", "?" or "#", without a "user@" part and a port.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    return !rest.empty() && rest.front() != ':';
}

std::string PageAddress(std::string_view base, std::string_view fileName)
{
    std::string address(base);
    if (address.empty() || address.back() != '/')
        address += '/';
    address += fileName;
    return address;
}

} // namespace sitekeep::update
