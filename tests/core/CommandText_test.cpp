/*
 * Checks the text helpers used before a command goes to a site: normalising the SITE prefix,
 * masking passwords for display, refusing text that cannot travel as one command line, and reading
 * a leading integer. Most tests walk a table of input and expected output and stream the input
 * into the failure message, so a failing row names itself.
 */
#include "net/CommandText.h"

#include <gtest/gtest.h>

using namespace sitekeep;

// Leading "site", "SITE" and "Site" words are stripped however often they repeat, and one "SITE "
// is put back unless nothing is left; "SiTe", a glued "SITEWHO" and later words stay as typed.
TEST(CommandText, SiteNormalisationRemovesOnlyLeadingPrefixes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"site who", "SITE who"},
        {"WHO", "SITE WHO"},
        {"SITE site who", "SITE who"},
        {"Site SITE nuke x 3", "SITE nuke x 3"},
        {"SiTe who", "SITE SiTe who"}, // other spellings stay
        {"SITE MSG bob visit our site today", "SITE MSG bob visit our site today"},
        {"SITEWHO", "SITE SITEWHO"},
        {"", ""},
        {"SITE ", ""},
        {"site Site SITE ", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormaliseSiteCommand(in), out) << in;
}

// Lower-case commands are masked too. Everything after PASS or the CHPASS user is masked, even
// text with blanks, while the blanks before it stay. ADDUSER and GADDUSER hide only the password
// word and keep the masks after it.
TEST(CommandText, PasswordsAreMaskedForDisplay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"PASS hunter2", "PASS ********"},
        {"pass two words", "pass ********"},
        {"SITE CHPASS bob s3cret", "SITE CHPASS bob ********"},
        {"site chpass bob  s3 cret", "site chpass bob  ********"},
        {"CHPASS bob s3cret", "CHPASS bob ********"},
        {"SITE CHANGE bob PASSWD s3cret", "SITE CHANGE bob PASSWD ********"},
        {"SITE CHANGE bob ratio 3", "SITE CHANGE bob ratio 3"},
        {"SITE ADDUSER bob s3cret *@10.0.0.1 ident@host", "SITE ADDUSER bob ******** *@10.0.0.1 ident@host"},
        {"SITE GADDUSER staff bob s3cret *@1.2.3.4", "SITE GADDUSER staff bob ******** *@1.2.3.4"},
        {"SITE CHPASS bob", "SITE CHPASS bob"}, // nothing to hide
        {"SITE PASS x", "SITE PASS x"},         // not a logon command
        {"SITE WHO", "SITE WHO"},
        {"USER bob", "USER bob"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MaskSecrets(in), out) << in;

    // A reply that quotes the command loses the password too, however often it quotes it.
    EXPECT_EQ(MaskSecretIn("500 'SITE CHPASS bob s3 cret': s3 cret is too short", "SITE CHPASS bob s3 cret"),
              "500 'SITE CHPASS bob ********': ******** is too short");
    EXPECT_EQ(MaskSecretIn("550 ADDUSER bob s3cret failed", "ADDUSER bob s3cret *@1.2.3.4"),
              "550 ADDUSER bob ******** failed");
    EXPECT_EQ(MaskSecretIn("500 bob s3cret", "SITE WHO"), "500 bob s3cret"); // no password in the command
}

// CR or LF anywhere, empty text and a zero byte each have their own refusal; nullptr means the
// text may be sent.
TEST(CommandText, RefusedCommands)
{
    EXPECT_STREQ(SendRefusal("a\r\nb"), kLineBreakRefused);
    EXPECT_STREQ(SendRefusal("a\n"), kLineBreakRefused);
    EXPECT_STREQ(SendRefusal("\ra"), kLineBreakRefused);
    EXPECT_STREQ(SendRefusal(""), kEmptyRefused);
    // A server reading C strings would act on "RETR a" only.
    EXPECT_STREQ(SendRefusal(std::string("RETR a\0b", 8)), kZeroByteRefused);
    EXPECT_EQ(SendRefusal("SITE WHO"), nullptr);
    EXPECT_EQ(SendRefusal(" "), nullptr); // a blank is a command the server may answer
}

// Blanks and tabs before the number are skipped. Reading stops at the first non-digit, a sign is
// allowed, and no digits or a value too large for int gives 0.
TEST(CommandText, LeadingNumbers)
{
    const std::pair<const char*, int> cases[] = {
        {"21", 21},  {"2121x", 2121},   {"ftp", 0}, {"", 0},     {"-5", -5}, {"99999999999", 0},
        {" 21", 21}, {"\t 2121", 2121}, {"  ", 0},  {" -5", -5}, // blanks typed before the number
        {"2 1", 2},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(LeadingNumber(in), out) << '"' << in << '"';
}
