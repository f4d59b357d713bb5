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

// Text from outside (server text, certificate fields, names) as a person is shown it: decoded as
// Decode does, with every hidden character written out as sitekeep::VisibleText writes it, so nothing
// a server sends acts as formatting, starts a line or reorders the text. Line shows one line (a label,
// a tooltip, a status line); Lines keeps the line feeds of a pane.
QString Line(std::string_view bytes);
QString Lines(std::string_view bytes);
// The same for text decoded already (a table cell, a status text put together from several parts):
// unchanged unless it holds a hidden character.
QString Line(const QString& shown);
QString Lines(const QString& shown);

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
