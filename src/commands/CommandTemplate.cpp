/*
 * Expands one button template in place and keeps, beside each byte, a flag saying whether that
 * byte came from the server. Every search goes through Find, which skips any match that touches a
 * flagged byte. Every edit goes through Insert and Erase, which keep the flag vector as long as
 * the text. Normalise must run before ExpandPlaceholders, which only knows the upper-case forms.
 * Expanding before AskPrompts and TakeCommandFile lets those two pass over server text.
 */
#include "commands/CommandTemplate.h"

#include <array>
#include <utility>

namespace {

// The n-th word (1-based) of text, words being separated by single spaces; missing words are empty.
std::string Word(const std::string& text, int n)
{
    // Example: "SITE WHO bob" with n=2 skips one space, so start is 5 and end is 8, giving "WHO";
    // with n=4 the spaces run out and the word is empty. Two spaces in a row make an empty word.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        std::size_t space = text.find(' ', start);
        if (space == std::string::npos)
            return {};
        start = space + 1;
    }
    std::size_t end = text.find(' ', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

// The template's own text starts unflagged, so its "@" and "%P" keep their meaning.
CommandTemplate::CommandTemplate(std::string text) : m_text(std::move(text)), m_fromServer(m_text.size(), false) {}

std::size_t CommandTemplate::Find(const std::string& what, std::size_t from) const
{
    // A match touching even one flagged byte is passed over. Example: a server name ending in "%"
    // followed by the template's "P" has its "%" flagged, so it is no prompt. The search then goes
    // on one byte later.
    for (std::size_t pos = m_text.find(what, from); pos != std::string::npos; pos = m_text.find(what, pos + 1)) {
        bool literal = false;
        for (std::size_t i = pos; i < pos + what.size(); ++i)
            literal = literal || m_fromServer[i];
        if (!literal)
            return pos;
    }
    return std::string::npos;
}

void CommandTemplate::Insert(std::size_t pos, const std::string& text, bool fromServer)
{
    m_text.insert(pos, text);
    m_fromServer.insert(m_fromServer.begin() + static_cast<std::ptrdiff_t>(pos), text.size(), fromServer);
}

void CommandTemplate::Erase(std::size_t pos, std::size_t count)
{
    // A count running past the end erases to the end of the text.
    count = std::min(count, m_text.size() - pos);
    m_text.erase(pos, count);
    auto first = m_fromServer.begin() + static_cast<std::ptrdiff_t>(pos);
    m_fromServer.erase(first, first + static_cast<std::ptrdiff_t>(count));
}

void CommandTemplate::ReplaceAll(const std::string& from, const std::string& to, bool fromServer)
{
    // The search resumes after the inserted text, so a replacement that contains from is never
    // matched again.
    for (std::size_t pos = Find(from, 0); pos != std::string::npos; pos = Find(from, pos + to.size())) {
        Erase(pos, from.size());
        Insert(pos, to, fromServer);
    }
}

void CommandTemplate::Normalise()
{
    static const std::array<std::pair<const char*, const char*>, 11> kUpper = {{{"%1t", "%1T"},
                                                                                {"%2t", "%2T"},
                                                                                {"%3t", "%3T"},
                                                                                {"%4t", "%4T"},
                                                                                {"%5t", "%5T"},
                                                                                {"%t", "%T"},
                                                                                {"%b", "%B"},
                                                                                {"%p", "%P"},
                                                                                {"%u", "%U"},
                                                                                {"%mu", "%MU"},
                                                                                {"%g", "%G"}}};
    for (const auto& [lower, upper] : kUpper)
        ReplaceAll(lower, upper, false);
}

void CommandTemplate::ExpandPlaceholders(const ButtonContext& context)
{
    static const std::array<const char*, 5> kWords = {"%1T", "%2T", "%3T", "%4T", "%5T"};
    for (int n = 1; n <= 5; ++n)
        ReplaceAll(kWords[static_cast<size_t>(n - 1)], Word(context.commandLine, n), false);
    // The command line is the operator's text and stays unflagged. An "@" or "%P" typed there
    // still acts as a file or prompt. So does a "%B" or "%U", since the ReplaceAll calls below run
    // after it.
    ReplaceAll("%T", context.commandLine, false);
    // Server values are flagged from here on, so their bytes can never start a prompt or a file
    // reference.
    ReplaceAll("%B", context.browserName, true);
    ReplaceAll("%U", context.user, true);
    ReplaceAll("%MU", context.miscUser, true);
    ReplaceAll("%G", context.group, true);
}

std::string CommandTemplate::TakeGroup(std::size_t pos, char close)
{
    // Example: at "{Name}<x>rest", the group text "Name" is returned and "<x>rest" is left at pos.
    // With no close character, the rest of the text is the group.
    Erase(pos, 1);
    std::size_t end = m_text.find(close, pos);
    std::string inside = m_text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    Erase(pos, inside.size() + (end == std::string::npos ? 0 : 1));
    return inside;
}

void CommandTemplate::AskPrompts(const PromptFn& ask)
{
    std::size_t pos = 0;
    while ((pos = Find("%P", pos)) != std::string::npos) {
        Erase(pos, 2);
        std::string title;
        std::string prompt;
        // At refuses a flagged brace, so a "{" that came from the server is left in the text.
        if (At(pos, '{')) {
            title = TakeGroup(pos, '}');
            // Only an empty "{}" gets this default; with no braces the title stays empty.
            if (title.empty())
                title = "Site Command";
        }
        if (At(pos, '<'))
            prompt = TakeGroup(pos, '>');
        // Each cancel moves to the next "<...>" alternative. Example: "%P<a><b>" asks with "a"; a
        // cancel takes "<b>" and asks again; a second cancel leaves nothing.
        for (;;) {
            std::optional<std::string> answer = ask(title, prompt);
            if (answer) {
                // The alternatives not needed any more go with the answer.
                while (At(pos, '<'))
                    TakeGroup(pos, '>');
                Insert(pos, *answer, false);
                // The answer is inserted unflagged, and pos moves past it, so a "%P" inside the
                // answer is not asked again.
                pos += answer->size();
                break;
            }
            if (!At(pos, '<'))
                break; // cancelled with no alternative left: the place stays empty
            prompt = TakeGroup(pos, '>');
        }
    }
}

std::optional<std::string> CommandTemplate::TakeCommandFile(std::size_t& pos)
{
    pos = Find("@", pos);
    if (pos == std::string::npos)
        return std::nullopt;
    Erase(pos, 1);
    // The name runs to the next space or to the end, and the space itself stays. An "@" followed
    // by a space gives an empty name, not nullopt.
    std::size_t end = m_text.find(' ', pos);
    std::string name = m_text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    Erase(pos, name.size());
    return name;
}
