#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What sitekeep-cli prints: the data commands' TSV with a header line (the default) or JSON, and
// server text for the terminal. A server must not be able to retitle, clear or reprogram the
// operator's terminal, nor break a table into extra rows or columns.
class CliOutput
{
public:
    enum class Format
    {
        Tsv,
        Json,
    };

    // "tsv" or "json" (default tsv); throws UsageError for anything else.
    static Format ParseFormat(const std::optional<std::string>& text);

    // A table: TSV writes the column names, then one line per row; JSON an array of objects keyed by
    // the column names. Cells are escaped (TsvCell, JsonString).
    static void Table(std::ostream& out, Format format, const std::vector<std::string>& columns,
                      const std::vector<std::vector<std::string>>& rows);

    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

    // One record: TSV "key<TAB>value" lines; JSON one object. Each list is an array of texts under its
    // key, which TSV writes as key0, key1, ...
    static void Record(std::ostream& out, Format format, const Fields& fields, const Lists& lists = {});

    // A JSON string literal: bytes that are not valid UTF-8 are read as Latin-1. Hidden characters
    // (sitekeep::IsHiddenCharacter: controls, format characters, line separators) are written as \u
    // escapes, so the text stays the same and prints harmlessly.
    static std::string JsonString(const std::string& text);
    // One TSV cell: tab, line feed, carriage return and backslash as \t, \n, \r and \\, other hidden
    // characters as sitekeep::VisibleText writes them, so every entry stays one row of its columns.
    static std::string TsvCell(const std::string& text);
    // A reply line or any other text for the terminal, as sitekeep::VisibleText writes it with its line
    // feeds kept.
    static std::string TerminalText(std::string_view text);
};
