#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a button template's placeholders stand for at the moment the button is pressed.
struct ButtonContext
{
    std::string commandLine; // %T, and its words for %1T to %5T
    std::string browserName; // %B: the browser entry at the selection mark
    std::string user;        // %U: the user selected on the user page
    std::string miscUser;    // %MU: the user selected on the misc user page
    std::string group;       // %G: the group selected on the group page
};

// One button template while it is expanded. The text that came from the server (a browser entry's name,
// a user or group name) is remembered as such: an "@" or "%P" inside it is a literal character, never a
// command file or a prompt. Otherwise a site could name a directory "@sites" and have the operator's own
// site file read and sent back to it line by line.
class CommandTemplate
{
public:
    // Title and initial text of a prompt; the answer, or nothing when the operator cancelled.
    using PromptFn = std::function<std::optional<std::string>(const std::string& title, const std::string& prompt)>;

    explicit CommandTemplate(std::string text);

    // "%1t" ... "%g" to their upper-case forms, in the fixed order.
    void Normalise();
    // %1T to %5T, %T, %B, %U, %MU and %G, in that order.
    void ExpandPlaceholders(const ButtonContext& context);
    // Every "%P" with its optional "{title}" and "<prompt>" groups, answered through ask.
    void AskPrompts(const PromptFn& ask);
    // Finds the next "@name" from pos on, removes it from the text and returns the name; pos is left
    // where the reference stood.
    std::optional<std::string> TakeCommandFile(std::size_t& pos);

    const std::string& Text() const { return m_text; }

private:
    std::size_t Find(const std::string& what, std::size_t from) const;
    void ReplaceAll(const std::string& from, const std::string& to, bool fromServer);
    void Insert(std::size_t pos, const std::string& text, bool fromServer);
    void Erase(std::size_t pos, std::size_t count);
    // Removes the group that starts at pos with open and ends at the next close; returns its inside.
    std::string TakeGroup(std::size_t pos, char close);
    bool At(std::size_t pos, char c) const { return pos < m_text.size() && m_text[pos] == c && !m_fromServer[pos]; }

    std::string m_text;
    std::vector<bool> m_fromServer; // one flag per byte of m_text
};
