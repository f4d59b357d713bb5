#pragma once

#include <string>
#include <string_view>

namespace sitekeep {

// Whether the whole text is well-formed UTF-8: shortest forms only, no surrogate halves, nothing above
// U+10FFFF. Text that is not is read as Latin-1, byte by byte, everywhere the program shows it.
bool IsUtf8(std::string_view text);

// Characters that a person cannot see, or that move or reorder the text around them: the C0 and C1
// controls and DEL, the format characters (bidirectional overrides and isolates, zero-width marks,
// the byte order mark, tags), the line and paragraph separators and the marks a text document takes
// for frames.
bool IsHiddenCharacter(char32_t c);

enum class LineFeeds
{
    Escape, // a text shown as one line (a certificate field, a name, a status line)
    Keep,   // a pane of several lines
};

// Text from outside (server replies, certificate fields, names) as it may be shown to a person: every
// hidden character is written out, so a server cannot retitle or reprogram a terminal, start a line
// of its own inside a field, or reverse what follows. Bytes stay as they are otherwise, and the text is
// read as UTF-8 when it is (IsUtf8) and as Latin-1 when it is not, as the program reads it elsewhere.
// A control byte (C0, DEL and C1; U+0080 to U+009F by its two UTF-8 bytes) is written "\x1b", any other
// hidden character "\u{202e}". Tab stays; line feed stays where lineFeeds says Keep.
std::string VisibleText(std::string_view text, LineFeeds lineFeeds);

} // namespace sitekeep
