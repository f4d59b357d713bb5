#include "net/CommandText.h"

#include <array>
#include <cctype>
#include <climits>
#include <utility>
#include <vector>

namespace sitekeep {

namespace {

const char* const kMask = "********";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

struct Word
{
    size_t begin;
    size_t end;
};

// Words separated by runs of blanks, with their positions so the text around them stays as typed.
std::vector<Word> SplitWords(std::string_view text)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            break;
        size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        words.push_back({start, i});
    }
    return words;
}

} // namespace

std::string NormaliseSiteCommand(std::string_view command)
{
    static const std::array<std::string_view, 3> prefixes = {"SITE ", "site ", "Site "};
    bool removed = true;
    while (removed) {
        removed = false;
        for (std::string_view prefix : prefixes) {
            if (command.substr(0, prefix.size()) == prefix) {
                command.remove_prefix(prefix.size());
                removed = true;
            }
        }
    }
    if (command.empty())
        return {};
    return "SITE " + std::string(command);
}

const char* SendRefusal(std::string_view command)
{
    if (command.find_first_of("\r\n") != std::string_view::npos)
        return kLineBreakRefused;
    if (command.find('\0') != std::string_view::npos)
        return kZeroByteRefused;
    if (command.empty())
        return kEmptyRefused;
    return nullptr;
}

namespace {

// Where the password of a command that carries one lies in it (see MaskSecrets); {0, 0} for none.
std::pair<size_t, size_t> SecretRange(std::string_view command)
{
    std::vector<Word> words = SplitWords(command);
    auto word = [&](size_t i) {
        return i < words.size() ? command.substr(words[i].begin, words[i].end - words[i].begin) : std::string_view();
    };
    size_t verb = EqualsIgnoringCase(word(0), "SITE") ? 1 : 0;
    std::string_view name = word(verb);

    // Index of the password word, and whether it runs to the end of the line (a password may hold
    // blanks) or is followed by further arguments (the IP masks of ADDUSER and GADDUSER).
    size_t secret = 0;
    bool toEnd = true;
    if (verb == 0 && EqualsIgnoringCase(name, "PASS")) {
        secret = 1;
    } else if (EqualsIgnoringCase(name, "CHPASS")) {
        secret = verb + 2;
    } else if (EqualsIgnoringCase(name, "CHANGE") && EqualsIgnoringCase(word(verb + 2), "PASSWD")) {
        secret = verb + 3;
    } else if (EqualsIgnoringCase(name, "ADDUSER")) {
        secret = verb + 2;
        toEnd = false;
    } else if (EqualsIgnoringCase(name, "GADDUSER")) {
        secret = verb + 3;
        toEnd = false;
    }
    if (secret == 0 || secret >= words.size())
        return {0, 0};
    return {words[secret].begin, toEnd ? command.size() : words[secret].end};
}

} // namespace

std::string MaskSecrets(std::string_view command)
{
    const auto [begin, end] = SecretRange(command);
    if (begin == end)
        return std::string(command);
    std::string shown(command.substr(0, begin));
    shown += kMask;
    shown += command.substr(end);
    return shown;
}

std::string MaskSecretIn(std::string_view text, std::string_view command)
{
    const auto [begin, end] = SecretRange(command);
    std::string shown(text);
    if (begin == end)
        return shown;
    const std::string_view secret = command.substr(begin, end - begin);
    for (size_t at = shown.find(secret); at != std::string::npos; at = shown.find(secret, at + 8))
        shown.replace(at, secret.size(), kMask);
    return shown;
}

int LeadingNumber(std::string_view text)
{
    size_t i = 0;
    // A port typed as " 21" is 21: blanks before the number are not part of it.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace sitekeep
