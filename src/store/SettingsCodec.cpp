/*
 * Converts setting values to and from the text of the settings file: numbers, flags, column width
 * lists, fonts and colours, stored as "|"-separated fields. Readers never fail. A missing or
 * malformed field becomes 0 through ParseDecimal, which saturates instead of overflowing, so a
 * damaged or hand-edited file still loads. The trailing "|" that writers put after each field adds
 * no field on reading. SplitPair splits pair values at kPairSeparator and skips bytes inside valid
 * UTF-8 sequences.
 */
#include "store/SettingsCodec.h"

#include <algorithm>
#include <limits>

namespace sitekeep::settings {

namespace {

// The "|"-separated fields of a value; a trailing "|" does not add an empty field.
std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    // Example: "a||b|" gives "a", "" and "b": an empty field between bars is kept, and only the
    // final bar adds nothing. Empty text gives no fields.
    while (!text.empty()) {
        size_t bar = text.find('|');
        fields.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        text.remove_prefix(bar + 1);
    }
    return fields;
}

// Length of the valid UTF-8 sequence that starts at text[i], or 0 when none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = 0;
    // Only the second byte has tighter bounds for some leads; later bytes are plain continuation
    // bytes 0x80 to 0xBF.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // Leads 0xC0 and 0xC1 would only start overlong forms, and leads from 0xF5 up lie past
    // U+10FFFF, so all of them fall to the else branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

int64_t ParseDecimal(std::string_view text)
{
    size_t i = 0;
    // Skips spaces and the bytes from tab to CR (tab, LF, VT, FF, CR).
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Accumulate towards the sign so that the smallest value is reachable.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    // Parsing stops at the first non-digit, so "12px" reads 12 and text without digits reads 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // value*10-digit would pass kMin exactly when value is below (kMin+digit)/10. Once pinned
        // at kMin, every further digit keeps it there.
        if (value < (kMin + digit) / 10) {
            value = kMin;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // A magnitude that reached kMin cannot be negated, so positive overflow gives the maximum:
    // "9999999999999999999" reads INT64_MAX.
    return value == kMin ? std::numeric_limits<int64_t>::max() : -value;
}

int32_t ParseDecimal32(std::string_view text)
{
    int64_t value = ParseDecimal(text);
    // Example: "3000000000" reads 2147483647 instead of wrapping.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool ReadCharFlag(std::string_view text)
{
    // Only a leading '0' means false, so "" and "no" both read true.
    return text.empty() || text[0] != '0';
}

bool ReadNumberFlag(std::string_view text)
{
    // "00" and "-0" read false; any value that parses to nonzero, such as "2", reads true.
    return ParseDecimal(text) != 0;
}

std::pair<std::string, std::string> SplitPair(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        // A valid UTF-8 sequence is skipped whole, so a separator-valued continuation byte inside
        // a letter is not taken for the separator.
        if (size_t length = Utf8SequenceLength(text, at)) {
            at += length;
            continue;
        }
        if (text[at] == kPairSeparator)
            break;
        ++at;
    }
    // Parts that are not UTF-8 come from an 8-bit file, where 0xA4 is only ever the separator: a
    // Latin-1 "Ü" (DC) right before it must not make the two one letter.
    const std::string_view first = text.substr(0, at);
    const std::string_view second = at < text.size() ? text.substr(at + 1) : std::string_view();
    // If either part is not UTF-8, the text is treated as 8-bit and split at the first separator
    // byte.
    if (!IsUtf8(first) || !IsUtf8(second))
        at = std::min(text.find(kPairSeparator), text.size());
    // Without a separator, the whole text is the first part and the second part is empty.
    if (at == text.size())
        return {std::string(text), std::string()};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

std::string WidthsToText(const std::vector<int32_t>& widths)
{
    std::string text;
    // Example: {10, 20} gives "10|20|", and an empty list gives "".
    for (int32_t width : widths)
        text += std::to_string(width) + "|";
    return text;
}

std::vector<int32_t> TextToWidths(std::string_view text, size_t count)
{
    std::vector<std::string_view> fields = SplitFields(text);
    // The result always has count entries: extra fields are ignored and missing ones stay 0.
    std::vector<int32_t> widths(count, 0);
    for (size_t n = 0; n < count && n < fields.size(); ++n)
        widths[n] = ParseDecimal32(fields[n]);
    return widths;
}

std::string FontToText(const FontDescription& font)
{
    std::string text;
    for (int32_t item : {font.height, font.width, font.escapement, font.orientation, font.weight})
        text += std::to_string(item) + "|";
    // The byte items are promoted to int by to_string, so they are written as decimal numbers and
    // not as characters.
    for (uint8_t item : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                         font.clipPrecision, font.quality, font.pitchAndFamily})
        text += std::to_string(item) + "|";
    // CR and LF are removed from the face name so the value stays on one line.
    return text + LineSafe(font.faceName) + "|";
}

FontDescription TextToFont(std::string_view text)
{
    std::vector<std::string_view> fields = SplitFields(text);
    // Padding with empty views to 14 fields makes short text read as zeros and an empty face name.
    fields.resize(14);
    FontDescription font;
    int32_t* const longs[] = {&font.height, &font.width, &font.escapement, &font.orientation, &font.weight};
    uint8_t* const bytes[] = {&font.italic,       &font.underline,     &font.strikeOut, &font.charSet,
                              &font.outPrecision, &font.clipPrecision, &font.quality,   &font.pitchAndFamily};
    for (size_t n = 0; n < 5; ++n)
        *longs[n] = ParseDecimal32(fields[n]);
    for (size_t n = 0; n < 8; ++n)
        *bytes[n] = static_cast<uint8_t>(ParseDecimal(fields[5 + n]) & 0xFF);
    font.faceName = std::string(fields[13]);
    return font;
}

std::string ColorToText(uint32_t color)
{
    // Red comes first: 0x00FF8000 gives "0|128|255".
    return std::to_string(color & 0xFF) + "|" + std::to_string((color >> 8) & 0xFF) + "|" +
           std::to_string((color >> 16) & 0xFF);
}

uint32_t TextToColor(std::string_view text)
{
    std::vector<std::string_view> fields = SplitFields(text);
    fields.resize(3);
    auto channel = [&](size_t n) { return static_cast<uint32_t>(ParseDecimal(fields[n]) & 0xFF); };
    // Missing channels read 0, and a channel above 255 keeps only its low byte, so it cannot spill
    // into the next channel.
    return channel(0) | (channel(1) << 8) | (channel(2) << 16);
}

std::string LineSafe(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (char c : text) {
        // Only CR and LF are dropped; every other byte, "|" included, is kept as it is.
        if (c != '\r' && c != '\n')
            safe += c;
    }
    return safe;
}

} // namespace sitekeep::settings
