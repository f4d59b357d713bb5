#pragma once

#include "store/FontDescription.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The value encodings of the settings file. Readers never fail: a missing or malformed field reads as 0
// (or empty), as the file has always been read.
namespace sitekeep::settings {

// Decimal with leading blanks and an optional sign, up to the first non-digit; no digits gives 0, and a
// number beyond the range is held at its end.
int64_t ParseDecimal(std::string_view text);
int32_t ParseDecimal32(std::string_view text);

// "debug" and "updatecheck": true unless the first character is "0" (an empty value is true).
bool ReadCharFlag(std::string_view text);
// "browsergrid" and the like: true when the decimal value is not 0 (an empty value is false).
bool ReadNumberFlag(std::string_view text);

// The separator byte of a pair value (command and caption, command and interval).
inline constexpr char kPairSeparator = '\xA4';
// Splits at the first 0xA4 byte that is not part of a valid UTF-8 sequence, so "ä" (C3 A4) in a
// command stays in the command; when either part would not be UTF-8 (a value from an 8-bit file),
// it splits at the first 0xA4. Without a separator the second part is empty.
std::pair<std::string, std::string> SplitPair(std::string_view text);

std::string WidthsToText(const std::vector<int32_t>& widths);
// Exactly count widths: the n-th "|"-separated field for width n, missing fields 0.
std::vector<int32_t> TextToWidths(std::string_view text, size_t count);

std::string FontToText(const FontDescription& font);
FontDescription TextToFont(std::string_view text);

// 0x00BBGGRR as "R|G|B".
std::string ColorToText(uint32_t color);
uint32_t TextToColor(std::string_view text);

// A value as written on its line: CR and LF removed, since a line break would end the value early and
// let the rest pose as another key.
std::string LineSafe(std::string_view text);

} // namespace sitekeep::settings
