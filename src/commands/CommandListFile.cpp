/*
 * Turns the recorder's command list into file text and back. Format gives each command a trailing
 * LF. Parse splits the text into lines and refuses the whole text at the first control character.
 * Save and Load wrap these around an atomic write and a whole-file read. Save checks
 * FirstUnwritable first, so whatever it writes parses back to the same commands, except empty
 * ones, which Parse skips.
 */
#include "commands/CommandListFile.h"

#include "store/AtomicFile.h"

#include <algorithm>

namespace sitekeep::commandlist {

namespace {

// The cast to unsigned char keeps UTF-8 bytes of 0x80 and up from reading as negative and being
// refused.
bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

std::string Format(const std::vector<std::string>& commands)
{
    std::string text;
    for (const std::string& command : commands) {
        text += command;
        text += '\n';
    }
    return text;
}

ReadResult Parse(std::string_view text)
{
    ReadResult result;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF takes the rest and ends the loop; "a\n" gives one line, not a
        // trailing empty one.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Only one CR is removed: "a\r\r" keeps a CR and is refused as a control character.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (HasControlCharacter(line)) {
            // Lines read before the bad one are dropped too, so the caller never gets a
            // half-loaded list; ok stays false.
            result.commands.clear();
            result.badLine = lineNumber;
            result.error = "Line " + std::to_string(lineNumber) +
                           " holds a control character, which a command cannot carry; nothing was loaded.";
            return result;
        }
        // Empty lines are still counted, so badLine matches the line number an editor shows.
        if (!line.empty())
            result.commands.emplace_back(line);
    }
    result.ok = true;
    return result;
}

int FirstUnwritable(const std::vector<std::string>& commands)
{
    auto it =
        std::find_if(commands.begin(), commands.end(), [](const std::string& c) { return HasControlCharacter(c); });
    return it == commands.end() ? -1 : static_cast<int>(it - commands.begin());
}

bool Save(const std::string& path, const std::vector<std::string>& commands)
{
    if (FirstUnwritable(commands) >= 0)
        return false;
    return WriteFileAtomically(path, Format(commands), 0600);
}

ReadResult Load(const std::string& path)
{
    std::string bytes;
    // On a read failure, ok stays false and badLine stays 0.
    if (!ReadWholeFile(path, bytes)) {
        ReadResult result;
        result.error = "The file could not be read.";
        return result;
    }
    return Parse(bytes);
}

} // namespace sitekeep::commandlist
