#pragma once

#include <QString>
#include <string>
#include <string_view>

// Text that arrives as bytes (server replies, stored sites, files written by other programs): UTF-8
// when the bytes are valid UTF-8, otherwise Latin-1, so that no byte is ever lost or replaced. An
// edited text goes back with the inverse of how it was shown.
namespace ByteText {

enum class Encoding
{
    Utf8,
    Latin1
};

QString Decode(std::string_view bytes);
// The same, saying which decoding was used.
QString Decode(std::string_view bytes, Encoding& shownAs);
// Text whose lines end with CR LF (web pages, text files fetched from a server) decoded with LF line
// ends, as a window shows lines; a CR of its own stays.
QString DecodeLines(std::string_view bytes);

// Server text as a pane shows it: control characters other than tab and line feed become visible
// symbols (the control pictures, such as U+241B for ESC, and U+FFFD for the C1 controls), and so do
// the characters that a text document takes for structure (CR, the line and paragraph separators,
// the frame marks), so nothing a server sends acts as formatting.
QString ShowControls(QString text);

// The bytes of a text shown with the given decoding: Latin-1 for a text shown as Latin-1 when every
// character fits, else UTF-8 (what is typed goes out as UTF-8).
std::string Encode(const QString& text, Encoding shownAs);

// Stored bytes as an edit shows them, and the bytes an edit gives back: the very bytes it was given
// while its text is unchanged, else the text encoded as it was shown.
struct Shown
{
    QString text;
    std::string bytes;
    Encoding encoding = Encoding::Utf8;

    static Shown Of(std::string bytes);
    std::string Read(const QString& edited) const;
};

} // namespace ByteText
