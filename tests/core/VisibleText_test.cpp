// What a person is shown of text from outside: nothing in it may drive a terminal, start a line of its
// own, reverse the text after it or hide, and what is no control stays byte for byte.
#include "net/VisibleText.h"

#include <gtest/gtest.h>

namespace {

using sitekeep::IsUtf8;
using sitekeep::LineFeeds;
using sitekeep::VisibleText;

TEST(VisibleText, HostileTextIsWrittenOut)
{
    const struct
    {
        std::string in;
        std::string oneLine;
        std::string lines; // where it differs from oneLine
    } cases[] = {
        {"200 \x1b]0;owned\x07 done", "200 \\x1b]0;owned\\x07 done", {}}, // retitle the terminal
        {"a\rb\x7f\x01", "a\\x0db\\x7f\\x01", {}},
        {std::string("nul\0", 4), "nul\\x00", {}},
        {"tab\tand\nline feed", "tab\tand\\x0aline feed", "tab\tand\nline feed"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J",
         {}},                                   // U+009B, CSI to a UTF-8 terminal
        {"\xc2\x85next", "\\xc2\\x85next", {}}, // NEL, a line break to some readers
        // The line and paragraph separators start lines in a text document, in a pane too.
        {"CN=x\xe2\x80\xa8SHA-256: AB:CD", "CN=x\\u{2028}SHA-256: AB:CD", {}},
        {"a\xe2\x80\xa9z", "a\\u{2029}z", {}},
        // Bidirectional overrides, embeddings and isolates reorder what follows.
        {"evil\xe2\x80\xaetxt.exe", "evil\\u{202e}txt.exe", {}},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u{202a}\\u{202b}\\u{202c}\\u{202d}", {}},
        {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "\\u{2066}\\u{2067}\\u{2068}\\u{2069}", {}},
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u{200e}\\u{200f}\\u{061c}", {}}, // marks
        // Zero-width characters, the byte order mark, a soft hyphen and a tag character hide in a name.
        {"ad\xe2\x80\x8bmin\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0", "ad\\u{200b}min\\u{200c}\\u{200d}\\u{2060}", {}},
        {"\xef\xbb\xbf"
         "bob\xc2\xad",
         "\\u{feff}bob\\u{00ad}",
         {}},
        {"x\xf3\xa0\x80\x81", "x\\u{e0001}", {}},
        // Letters stay as they are, UTF-8 and Latin-1 alike, and so do other invisible-looking but
        // harmless characters (a no-break space).
        {"caf\xc3\xa9 \xc4\x80 \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0",
         "caf\xc3\xa9 \xc4\x80 \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0",
         {}},
        // Not UTF-8: every byte is a Latin-1 character, C1 bytes are controls, 0xAD the soft hyphen.
        {"caf\xe9 \xa0\x9b\x85\xad", "caf\xe9 \xa0\\x9b\\x85\\u{00ad}", {}},
        // Not UTF-8 as a whole, so the separator's bytes are three Latin-1 characters, none hidden but
        // 0x80 (a C1 control) and 0xA8 as it is.
        {"\xe9\xe2\x80\xa8", "\xe9\xe2\\x80\xa8", {}},
        {"cut \xc3", "cut \xc3", {}},               // a sequence cut short
        {"\xed\xa0\x80", "\xed\xa0\\x80", {}},      // a surrogate half is no UTF-8
        {"\xe0\x80\xaf", "\xe0\\x80\xaf", {}},      // nor is an overlong form
        {"\\x1b \\u{2028}", "\\x1b \\u{2028}", {}}, // a backslash is not a control character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VisibleText(c.in, LineFeeds::Escape), c.oneLine) << c.in;
        EXPECT_EQ(VisibleText(c.in, LineFeeds::Keep), c.lines.empty() ? c.oneLine : c.lines) << c.in;
    }
}

TEST(VisibleText, Utf8IsWellFormedUtf8Only)
{
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_TRUE(IsUtf8("caf\xc3\xa9 \xe2\x80\xa8 \xf4\x8f\xbf\xbf"));
    EXPECT_FALSE(IsUtf8("caf\xe9"));
    EXPECT_FALSE(IsUtf8("\xc0\xaf"));         // overlong "/"
    EXPECT_FALSE(IsUtf8("\xf0\x8f\xbf\xbf")); // overlong U+FFFF
    EXPECT_FALSE(IsUtf8("\xed\xbf\xbf"));     // surrogate half
    EXPECT_FALSE(IsUtf8("\xf4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(IsUtf8("\xe2\x80"));         // cut short
}

} // namespace
