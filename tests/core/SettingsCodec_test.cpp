#include "store/SettingsCodec.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sitekeep::settings;

TEST(SettingsCodec, FlagReadingRules)
{
    struct Case
    {
        std::string value;
        bool charFlag;   // debug, updatecheck
        bool numberFlag; // browsergrid, traytotray, ontop, showown
    } cases[] = {
        {"", true, false},  {"0", false, false}, {"00", false, false}, {"1", true, true},   {"2", true, true},
        {"x", true, false}, {"01", false, true}, {"-1", true, true},   {" 0", true, false}, {"0x1", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadCharFlag(c.value), c.charFlag) << '"' << c.value << '"';
        EXPECT_EQ(ReadNumberFlag(c.value), c.numberFlag) << '"' << c.value << '"';
    }
}

TEST(SettingsCodec, DecimalNumbers)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case
    {
        std::string text;
        int64_t value;
        int32_t value32;
    } cases[] = {
        {"500", 500, 500},
        {"-12", -12, -12},
        {"  +7", 7, 7},
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 12, 12},
        {"-", 0, 0},
        {"2147483648", 2147483648LL, std::numeric_limits<int32_t>::max()},
        {"-2147483649", -2147483649LL, std::numeric_limits<int32_t>::min()},
        {"9223372036854775807", kMax, std::numeric_limits<int32_t>::max()},
        {"9223372036854775808", kMax, std::numeric_limits<int32_t>::max()},
        {"-9223372036854775808", kMin, std::numeric_limits<int32_t>::min()},
        {"-99999999999999999999999", kMin, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
        EXPECT_EQ(ParseDecimal32(c.text), c.value32) << c.text;
    }
}

TEST(SettingsCodec, Colours)
{
    struct Case
    {
        std::string text;
        uint32_t color;
    } cases[] = {
        {"255|0|0", 0x000000FF},
        {"0|0|255", 0x00FF0000},
        {"223|223|223", 0x00DFDFDF},
        {"1|2|3", 0x00030201},
        {"255|0", 0x000000FF},
        {"", 0},
        {"x|y|z", 0},
        {"256|0|0", 0},
        {"1|2|3|", 0x00030201},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToColor(c.text), c.color) << c.text;
    EXPECT_EQ(ColorToText(0x000000FF), "255|0|0");
    EXPECT_EQ(ColorToText(0x00804020), "32|64|128");
    // The unused high byte is not written.
    EXPECT_EQ(ColorToText(0xFF000000), "0|0|0");
}

TEST(SettingsCodec, WidthListsWithMissingFields)
{
    using W = std::vector<int32_t>;
    struct Case
    {
        std::string text;
        W widths;
    } cases[] = {
        {"200|50|100|50|50|50|55|", {200, 50, 100, 50, 50, 50, 55}},
        {"10|20|", {10, 20, 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0}},
        {"1|2|3|4|5|6|7|8|9|", {1, 2, 3, 4, 5, 6, 7}},
        {"1||3", {1, 0, 3, 0, 0, 0, 0}},
        {"a|-5|", {0, -5, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToWidths(c.text, 7), c.widths) << c.text;
    EXPECT_EQ(WidthsToText({10, 20, 0}), "10|20|0|");
}

TEST(SettingsCodec, FontsWithMissingItems)
{
    FontDescription fixedsys = TextToFont("-12|0|0|0|400|0|0|0|0|1|2|1|49|Fixedsys|");
    EXPECT_EQ(fixedsys.height, -12);
    EXPECT_EQ(fixedsys.weight, 400);
    EXPECT_EQ(fixedsys.outPrecision, 1);
    EXPECT_EQ(fixedsys.clipPrecision, 2);
    EXPECT_EQ(fixedsys.quality, 1);
    EXPECT_EQ(fixedsys.pitchAndFamily, 49);
    EXPECT_EQ(fixedsys.faceName, "Fixedsys");
    EXPECT_EQ(FontToText(fixedsys), "-12|0|0|0|400|0|0|0|0|1|2|1|49|Fixedsys|");

    struct Case
    {
        std::string text;
        std::string expected; // what the font writes back
    } cases[] = {
        {"", "0|0|0|0|0|0|0|0|0|0|0|0|0||"},
        {"-16|0|0|0|700|", "-16|0|0|0|700|0|0|0|0|0|0|0|0||"},
        {"-16|0|0|0|700|1|1|1|0|0|0|0|34|", "-16|0|0|0|700|1|1|1|0|0|0|0|34||"},
        {"-13|0|0|0|400|0|0|0|0|0|0|0|0|DejaVu Sans Mono", "-13|0|0|0|400|0|0|0|0|0|0|0|0|DejaVu Sans Mono|"},
        // Byte items keep their low byte, as an unsigned byte would.
        {"1|2|3|4|5|255|256|-1|7|8|9|10|11|Face|", "1|2|3|4|5|255|0|255|7|8|9|10|11|Face|"},
        {"x|y|3|4|5|6|7|8|9|10|11|12|13|Face|extra|", "0|0|3|4|5|6|7|8|9|10|11|12|13|Face|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontToText(TextToFont(c.text)), c.expected) << c.text;
}

TEST(SettingsCodec, PairSplitsAtTheFirstSeparatorOutsideUtf8)
{
    struct Case
    {
        std::string text, first, second;
    } cases[] = {
        {"\xA4", "", ""},
        {"SITE WHO\xA4Who", "SITE WHO", "Who"},
        {"no separator", "no separator", ""},
        {"a|b=c\xA4x=y|z", "a|b=c", "x=y|z"},
        // "ä" is C3 A4 and "¤" is C2 A4 in UTF-8: neither is the separator.
        {"SITE M\xC3\xA4rz\xA4K\xC3\xA4se", "SITE M\xC3\xA4rz", "K\xC3\xA4se"},
        {"\xC2\xA4\xA4\xC2\xA4", "\xC2\xA4", "\xC2\xA4"},
        {"\xE2\x82\xA4\xA4x", "\xE2\x82\xA4", "x"}, // U+20A4 ends in A4
        {"\xF0\x9F\x92\xA4\xA4x", "\xF0\x9F\x92\xA4", "x"},
        // A Latin-1 file: é (E9) is not followed by continuation bytes, so the A4 after it splits.
        {"caf\xE9\xA4tea", "caf\xE9", "tea"},
        // Invalid lead bytes and a cut sequence do not swallow the separator.
        {"\xC0\xA4x", "\xC0", "x"},
        {"\xE0\x80\xA4x", "\xE0\x80", "x"},
        {"\xED\xA0\xA4x", "\xED\xA0", "x"},
        {"\xF4\x90\xA4x", "\xF4\x90", "x"},
        {"\xE2\xA4", "\xE2", ""},
        {"a\xA4\xA4", "a", "\xA4"},
        // A value that is not UTF-8 as a whole is 8-bit text: it splits at its first A4, even right after
        // a byte that could start a UTF-8 letter with it (Latin-1 Ä, Ü, ß, É before the separator).
        {"SITE M\xDC\xA4\xDC"
         "ber",
         "SITE M\xDC",
         "\xDC"
         "ber"},
        {"SITE \xC4\xA4K\xE4se", "SITE \xC4", "K\xE4se"},
        {"SITE \xDF\xA4\xA4x\xFF", "SITE \xDF", "\xA4x\xFF"},
        // The price of the rule: a value that is valid UTF-8 as a whole reads DC A4 as one letter, so
        // that command and caption stay together.
        {"SITE M\xDC\xA4x", "SITE M\xDC\xA4x", ""},
    };
    for (const Case& c : cases) {
        auto [first, second] = SplitPair(c.text);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}
