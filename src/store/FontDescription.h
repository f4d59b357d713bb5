#pragma once

#include <cstdint>
#include <string>

// A font as the settings file stores it: the fourteen items of a Windows LOGFONT, in that order. The GUI
// maps height, weight, italic, underline, strike-out and face name to a QFont; the rest is kept so that a
// file written by one version reads back unchanged.
struct FontDescription
{
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName;

    bool operator==(const FontDescription&) const = default;
};
