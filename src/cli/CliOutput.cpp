#include "cli/CliOutput.h"

#include "cli/CliArgs.h"
#include "net/VisibleText.h"

#include <cstdio>
#include <ostream>

namespace {

// The code point of the UTF-8 sequence at text[i] of a text known to be UTF-8, and its length.
std::pair<char32_t, size_t> CodePointAt(const std::string& text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // The length comes from the lead byte alone, which holds only because the text was checked as
    // UTF-8: below 0x80 one byte, below 0xE0 two, below 0xF0 three, else four.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // 0x7F >> length keeps the lead byte's payload bits. For "é" (C3 A9): length 2, mask 0x1F
    // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {c, length};
}

} // namespace

CliOutput::Format CliOutput::ParseFormat(const std::optional<std::string>& text)
{
    // Without --format the output is TSV.
    if (!text || *text == "tsv")
        return Format::Tsv;
    if (*text == "json")
        return Format::Json;
    throw UsageError("--format takes tsv or json");
}

std::string CliOutput::JsonString(const std::string& text)
{
    // Decided once for the whole text: one invalid byte makes every byte from 0x80 up an escaped
    // Latin-1 code point, and no multi-byte sequence is decoded.
    const bool utf8 = sitekeep::IsUtf8(text);
    const auto escape = [](unsigned int unit) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
        return std::string(escaped);
    };
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] =
            utf8 ? CodePointAt(text, i) : std::pair<char32_t, size_t>(static_cast<unsigned char>(text[i]), 1);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (sitekeep::IsHiddenCharacter(c) || (!utf8 && c >= 0x80)) {
            // The same text, written so that nothing in it acts on a terminal or moves the text around it.
            if (c > 0xFFFF) {
                out += escape(0xD800 + ((c - 0x10000) >> 10));
                out += escape(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out += escape(c);
            }
        } else {
            // A visible character is copied as its whole sequence of length bytes.
            out.append(text, i, length);
        }
        i += length;
    }
    return out + "\"";
}

std::string CliOutput::TsvCell(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Works byte by byte; the bytes of multi-byte characters pass unchanged to VisibleText.
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    // The backslashes are escaped first, so the ones this adds stand for the bytes they replace.
    return sitekeep::VisibleText(out, sitekeep::LineFeeds::Escape);
}

std::string CliOutput::TerminalText(std::string_view text)
{
    return sitekeep::VisibleText(text, sitekeep::LineFeeds::Keep);
}

void CliOutput::Table(std::ostream& out, Format format, const std::vector<std::string>& columns,
                      const std::vector<std::vector<std::string>>& rows)
{
    if (format == Format::Tsv) {
        // Cells are appended one by one (not "\t" + cell), which GCC 12's Release build would flag.
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i)
                line += '\t';
            // Column names are written as given, without TsvCell.
            line += columns[i];
        }
        out << line << '\n';
        for (const auto& row : rows) {
            line.clear();
            for (size_t i = 0; i < row.size(); ++i) {
                if (i)
                    line += '\t';
                line += TsvCell(row[i]);
            }
            out << line << '\n';
        }
        return;
    }
    out << '[';
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string object = r ? ",\n{" : "\n{";
        // A JSON object holds only as many pairs as both the columns and that row have, so surplus
        // cells or columns are left out; the TSV rows write every cell.
        for (size_t i = 0; i < columns.size() && i < rows[r].size(); ++i) {
            if (i)
                object += ", ";
            object += JsonString(columns[i]);
            object += ": ";
            object += JsonString(rows[r][i]);
        }
        out << object << '}';
    }
    // No rows gives "[]" on one line.
    out << (rows.empty() ? "]\n" : "\n]\n");
}

void CliOutput::Record(std::ostream& out, Format format, const Fields& fields, const Lists& lists)
{
    if (format == Format::Tsv) {
        for (const auto& [key, value] : fields)
            out << key << '\t' << TsvCell(value) << '\n';
        for (const auto& [key, list] : lists) {
            for (size_t i = 0; i < list.size(); ++i)
                out << key << i << '\t' << TsvCell(list[i]) << '\n';
        }
        return;
    }
    out << "{";
    // The first member gets no comma; with no fields and no lists the output is "{" and "}" on two
    // lines.
    const char* separator = "\n";
    for (const auto& [key, value] : fields) {
        out << separator << "  " << JsonString(key) << ": " << JsonString(value);
        separator = ",\n";
    }
    for (const auto& [key, list] : lists) {
        out << separator << "  " << JsonString(key) << ": [";
        for (size_t i = 0; i < list.size(); ++i)
            out << (i ? ", " : "") << JsonString(list[i]);
        out << "]";
        separator = ",\n";
    }
    out << "\n}\n";
}
