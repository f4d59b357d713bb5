#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The data commands' output: TSV with a header line (the default) or JSON.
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
    // the column names. Cells are escaped (TSV: tab, line breaks and "\" as \t, \n, \r, \\).
    static void Table(std::ostream& out, Format format, const std::vector<std::string>& columns,
                      const std::vector<std::vector<std::string>>& rows);

    // One record: TSV "key<TAB>value" lines; JSON one object. listKey names an array of texts that
    // TSV writes as listKey0, listKey1, ...
    static void Record(std::ostream& out, Format format, const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::string& listKey, const std::vector<std::string>& list);

    // A JSON string literal: bytes that are not valid UTF-8 are read as Latin-1.
    static std::string JsonString(const std::string& text);
    static std::string TsvCell(const std::string& text);
};
