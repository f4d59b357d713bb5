// What sitekeep-cli's tables make of server text: each cell stays one cell of one row, and no byte
// that a terminal would act on reaches it raw, in TSV and in JSON alike.
#include "cli/CliOutput.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CliOutput, CellsKeepTheirPlaceAndCannotDriveTheTerminal)
{
    const struct
    {
        std::string text;
        std::string tsv;
        std::string json;
    } cases[] = {
        {"plain name", "plain name", "\"plain name\""},
        {"a\tb\\c\r\n", "a\\tb\\\\c\\r\\n", "\"a\\tb\\\\c\\r\\n\""},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J", "\"\\u001b]0;owned\\u0007\\u001b[2J\""},
        {std::string("a\0b\x7f", 4), "a\\x00b\\x7f", "\"a\\u0000b\\u007f\""},
        // U+009B is CSI to a terminal in UTF-8 mode; other UTF-8 stays as it is.
        {"\xc2\x9b"
         "31mcaf\xc3\xa9",
         "\\xc2\\x9b31mcaf\xc3\xa9", "\"\\u009b31mcaf\xc3\xa9\""},
        // Not UTF-8: read as Latin-1, where 0x9B is a C1 control too.
        {"caf\xe9\x9b", "caf\xe9\\x9b", "\"caf\\u00e9\\u009b\""},
        {"say \"hi\"", "say \"hi\"", "\"say \\\"hi\\\"\""},
        // A line separator, a right-to-left override and a tag character stay the same text in JSON.
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xae"
         "c\xf3\xa0\x80\x81",
         "a\\u{2028}b\\u{202e}c\\u{e0001}", "\"a\\u2028b\\u202ec\\udb40\\udc01\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CliOutput::TsvCell(c.text), c.tsv) << c.tsv;
        EXPECT_EQ(CliOutput::JsonString(c.text), c.json) << c.tsv;
    }
}

TEST(CliOutput, TablesAndRecordsEscapeEveryCell)
{
    const std::vector<std::vector<std::string>> rows = {{"12001", "bo\x1b[8mb"}, {"12002", "tab\there"}};
    std::ostringstream tsv;
    CliOutput::Table(tsv, CliOutput::Format::Tsv, {"pid", "user"}, rows);
    EXPECT_EQ(tsv.str(), "pid\tuser\n12001\tbo\\x1b[8mb\n12002\ttab\\there\n");
    std::ostringstream json;
    CliOutput::Table(json, CliOutput::Format::Json, {"pid", "user"}, rows);
    EXPECT_EQ(json.str(), "[\n{\"pid\": \"12001\", \"user\": \"bo\\u001b[8mb\"},\n"
                          "{\"pid\": \"12002\", \"user\": \"tab\\there\"}\n]\n");

    std::ostringstream record;
    CliOutput::Record(record, CliOutput::Format::Tsv, {{"tagline", "hi\x1b]2;x\x07"}}, {{"ip", {"*@1.2.3.4", "\r"}}});
    EXPECT_EQ(record.str(), "tagline\thi\\x1b]2;x\\x07\nip0\t*@1.2.3.4\nip1\t\\r\n");
}

} // namespace
