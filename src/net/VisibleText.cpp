#include "net/VisibleText.h"

#include <array>
#include <utility>

namespace sitekeep {

namespace {

// The code point of the well-formed UTF-8 sequence at text[i] and its length, or length 0 when none
// starts there.
std::pair<char32_t, size_t> ReadUtf8(std::string_view text, size_t i)
{
    // The cast makes bytes from 0x80 up compare as 128 to 255 rather than as negative chars.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return {lead, 1};
    size_t length = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    // 0xC0 and 0xC1 fall to the else branch because they could only start overlong two-byte forms;
    // for three and four bytes, lowest catches overlong forms after decoding.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        lowest = 0x10000;
    } else {
        return {0, 0};
    }
    // A sequence cut short by the end of the text is rejected before any byte past the end is
    // read.
    if (i + length > text.size())
        return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // For example, E0 80 80 decodes to 0 (below 0x800), F4 90 80 80 to 0x110000 (above 0x10FFFF)
    // and ED A0 80 to 0xD800 (a surrogate), and all three are rejected.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

// The format characters (general category Cf) of Unicode 15, as ranges.
constexpr std::array<std::pair<char32_t, char32_t>, 22> kFormatCharacters = {{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F}, {0xFDD0, 0xFDD1}, // the last: a text document's frame marks, not Cf
}};

// Digits are prepended until value is used up and at least minimumDigits are there. So 0 with 2
// gives "00", 0x202E with 4 gives "202e", and 0xE0020 with 4 gives all five digits "e0020".
void AppendHex(std::string& out, char32_t value, size_t minimumDigits)
{
    static const char* const kHex = "0123456789abcdef";
    std::string digits;
    while (value != 0 || digits.size() < minimumDigits) {
        digits.insert(digits.begin(), kHex[value & 0xF]);
        value >>= 4;
    }
    out += digits;
}

void EscapeByte(std::string& out, unsigned char c)
{
    out += "\\x";
    AppendHex(out, c, 2);
}

} // namespace

bool IsUtf8(std::string_view text)
{
    // One malformed sequence anywhere makes the whole text not UTF-8.
    for (size_t i = 0; i < text.size();) {
        const size_t length = ReadUtf8(text, i).second;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool IsHiddenCharacter(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
        return true;
    // A linear scan over the ranges; their order does not matter.
    for (const auto& [first, last] : kFormatCharacters) {
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

std::string VisibleText(std::string_view text, LineFeeds lineFeeds)
{
    // Deciding once means a single bad byte makes every byte read as Latin-1. When the text is
    // UTF-8, ReadUtf8 finds a nonzero length at each character start, so the loop always advances.
    const bool utf8 = IsUtf8(text);
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] =
            utf8 ? ReadUtf8(text, i) : std::pair<char32_t, size_t>(static_cast<unsigned char>(text[i]), 1);
        // Tab is always kept; under Escape a line feed becomes "\x0a".
        const bool kept = c == '\t' || (c == '\n' && lineFeeds == LineFeeds::Keep);
        if (kept || !IsHiddenCharacter(c)) {
            // The original bytes are copied, so the text keeps its own encoding, UTF-8 or Latin-1.
            shown.append(text.substr(i, length));
        } else if (c <= 0x9F) {
            // A control: its bytes, as a terminal would receive them (U+009B is CSI to a terminal in
            // UTF-8 mode, the byte 0x9B to an 8-bit one).
            for (size_t k = 0; k < length; ++k)
                EscapeByte(shown, static_cast<unsigned char>(text[i + k]));
        } else {
            shown += "\\u{";
            AppendHex(shown, c, 4);
            shown += '}';
        }
        i += length;
    }
    return shown;
}

} // namespace sitekeep
