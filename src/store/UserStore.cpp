/*
 * Keeps named string values in one text file of "name=value" lines under the store's directory.
 * Every read loads and parses the whole file again. Every write loads it, changes the map and
 * writes all of it back atomically with mode 0600, so there is no cache to fall out of date.
 * Escape and Unescape keep control bytes, backslashes and, in names, "=" out of the raw text. Each
 * entry thus stays on one line, and its first "=" separates name from value.
 */
#include "store/UserStore.h"

#include "store/AtomicFile.h"

#include <utility>

namespace {

std::string Escape(std::string_view text, bool isName)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // For example, a line feed becomes "\x0A" and a backslash "\x5C". A "=" stays as it is in
        // values because Parse splits at the first one.
        if (byte < 0x20 || byte == 0x7F || c == '\\' || (isName && c == '=')) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts lower case as well, though Escape writes upper case; anything else gives -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An escape that is not "\x" and two hex digits is kept as it stands.
std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The check i + 3 < size makes sure both hex digits exist; "\x4" at the end is copied as
        // three plain characters.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
            HexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

UserStore::UserStore(std::string directory) : m_directory(std::move(directory)) {}

std::optional<std::string> UserStore::ReadValue(std::string_view name) const
{
    std::map<std::string, std::string> values;
    // Each lookup reads the file anew, so a value written through another UserStore on the same
    // directory is seen at once.
    Load(values);
    auto it = values.find(std::string(name));
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

std::string UserStore::ReadValue(std::string_view name, std::string_view fallback) const
{
    return ReadValue(name).value_or(std::string(fallback));
}

bool UserStore::WriteValue(std::string_view name, std::string_view value)
{
    std::map<std::string, std::string> values;
    // A file that exists but cannot be read is left alone rather than replaced by one holding only
    // this value.
    if (!Load(values))
        return false;
    values[std::string(name)] = std::string(value);
    return sitekeep::WriteFileAtomically(Path(), Format(values), 0600);
}

bool UserStore::RemoveValue(std::string_view name)
{
    std::map<std::string, std::string> values;
    if (!Load(values))
        return false;
    // Nothing to remove counts as success and writes nothing.
    if (values.erase(std::string(name)) == 0)
        return true;
    return sitekeep::WriteFileAtomically(Path(), Format(values), 0600);
}

// False only when the file exists and cannot be read; a missing file is an empty store.
bool UserStore::Load(std::map<std::string, std::string>& values) const
{
    values.clear();
    std::string bytes;
    // A read failure with no file at the path means an empty store; with the file present it is an
    // error.
    if (!sitekeep::ReadWholeFile(Path(), bytes))
        return !sitekeep::PathExists(Path());
    values = Parse(bytes);
    return true;
}

std::string UserStore::Format(const std::map<std::string, std::string>& values)
{
    std::string text;
    // std::map keeps names sorted, so the file is written in name order with each name once.
    for (const auto& [name, value] : values)
        text += Escape(name, true) + "=" + Escape(value, false) + "\n";
    return text;
}

std::map<std::string, std::string> UserStore::Parse(std::string_view text)
{
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without "\n" is still read.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A line edited by hand may end with CR LF; a CR that belongs to a value is always escaped.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t equals = line.find('=');
        // Empty lines and lines with no "=" are skipped.
        if (equals == std::string_view::npos)
            continue;
        // A name that appears twice keeps the later line's value.
        values[Unescape(line.substr(0, equals))] = Unescape(line.substr(equals + 1));
    }
    return values;
}
