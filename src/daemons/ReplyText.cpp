/*
 * Picks apart server reply text, mostly without copying: most helpers return views into the
 * caller's text, so their results are valid only while that text lives. Lines and Body take a
 * reply apart line by line. Cells and Words split a line into table cells or blank-separated
 * words. FindWord and AllDigits test the pieces.
 */
#include "daemons/ReplyText.h"

namespace sitekeep::replytext {

namespace {

// Letters, digits, "_" and "-" are word characters, so FindWord rejects a match that touches any
// of them, as in "sub-class".
bool IsWordChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // An empty text gives no lines, and a text ending in LF gives no empty last line, because the
    // loop stops once start reaches the size: "a\r\nb\n" gives "a" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string_view Body(std::string_view line)
{
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return line;
    line.remove_prefix(3);
    // Only one separator goes, so "200- x" gives " x".
    if (!line.empty() && (line[0] == '-' || line[0] == ' '))
        line.remove_prefix(1);
    return line;
}

std::string_view TrimBlanks(std::string_view text)
{
    // A text of blanks only gives an empty view, so substr is never reached with npos.
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(' ');
    return text.substr(start, end - start + 1);
}

std::string WithoutChars(std::string_view text, std::string_view chars)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (chars.find(c) == std::string_view::npos)
            out += c;
    }
    return out;
}

size_t FindWord(std::string_view text, std::string_view word, size_t from)
{
    if (word.empty())
        return std::string_view::npos;
    // The search goes on from at + 1 after a rejected match, so "class" is still found at 8 in
    // "classic class".
    for (size_t at = text.find(word, from); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        const bool startsWord = at == 0 || !IsWordChar(text[at - 1]);
        // A word that ends in a letter must end there too; one that ends in ":" or "." already does.
        const bool endsWord = !IsWordChar(word.back()) || end == text.size() || !IsWordChar(text[end]);
        if (startsWord && endsWord)
            return at;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> Cells(std::string_view line)
{
    std::vector<std::string_view> cells;
    // Text before the first bar and after the last is dropped, and a line with fewer than two bars
    // gives no cells: "a | b" gives none.
    size_t bar = line.find('|');
    while (bar != std::string_view::npos) {
        const size_t next = line.find('|', bar + 1);
        if (next == std::string_view::npos)
            break;
        cells.push_back(line.substr(bar + 1, next - bar - 1));
        bar = next;
    }
    return cells;
}

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        words.emplace_back(text.substr(start, end - start));
        // The next find_first_not_of skips the whole run of blanks, so "a  b" gives two words and
        // never an empty one.
        pos = end;
    }
    return words;
}

bool AllDigits(std::string_view text)
{
    // An empty text counts as no number, so an empty session number or value is rejected.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace sitekeep::replytext
