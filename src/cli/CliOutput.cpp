#include "cli/CliOutput.h"

#include "net/CommandText.h"

std::string TerminalText(std::string_view text)
{
    return sitekeep::EscapeControls(text);
}

std::string TsvField(std::string_view text)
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
