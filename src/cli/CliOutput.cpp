#include "cli/CliOutput.h"

#include "cli/CliArgs.h"
#include "net/CommandText.h"

#include <cstdio>
#include <ostream>

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2))
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool ValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8Length(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

CliOutput::Format CliOutput::ParseFormat(const std::optional<std::string>& text)
{
    if (!text || *text == "tsv")
        return Format::Tsv;
    if (*text == "json")
        return Format::Json;
    throw UsageError("--format takes tsv or json");
}

std::string CliOutput::JsonString(const std::string& text)
{
    const bool utf8 = ValidUtf8(text);
    const auto escape = [](unsigned int codePoint) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", codePoint);
        return std::string(escaped);
    };
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8)) {
            out += escape(c);
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: a terminal in UTF-8 mode takes U+009B as CSI. (Valid UTF-8, so a
            // continuation byte follows.)
            out += escape(static_cast<unsigned char>(text[++i]));
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string CliOutput::TsvCell(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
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
    return sitekeep::EscapeControls(out);
}

std::string CliOutput::TerminalText(std::string_view text)
{
    return sitekeep::EscapeControls(text);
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
        for (size_t i = 0; i < columns.size() && i < rows[r].size(); ++i) {
            if (i)
                object += ", ";
            object += JsonString(columns[i]);
            object += ": ";
            object += JsonString(rows[r][i]);
        }
        out << object << '}';
    }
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
