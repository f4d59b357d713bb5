/*
 * Parses a command's arguments in one pass against a Grammar of flag, valued and repeated option
 * names, filling the flag set, the value list of each option and the positional list. Value,
 * Required and Values read those results back. ParseNumber checks the number given as an option's
 * text against a range.
 */
#include "cli/CliArgs.h"

#include <algorithm>
#include <charconv>

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

CliArgs::CliArgs(const std::vector<std::string>& args, const Grammar& grammar)
{
    bool optionsDone = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is positional, and so is every word after "--". That lets "-" reach a command
        // as its stdin marker.
        if (optionsDone || a.size() < 2 || a[0] != '-') {
            m_positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> inlineValue;
        // Only long options split at "=": "--timeout=5" gives the name "--timeout" and the value
        // "5". A short option keeps any "=" in its name and then counts as unknown.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        // A flag given with "=value", such as "--all=1", falls through and is reported as unknown
        // unless it is also declared as valued.
        if (Contains(grammar.flags, name) && !inlineValue) {
            m_flags[name] = true;
        } else if (Contains(grammar.valued, name) || Contains(grammar.repeated, name)) {
            if (!inlineValue && i + 1 >= args.size())
                throw UsageError("option " + name + " needs a value");
            // The next argument is taken as the value even if it starts with "-": "--name --x"
            // names the site "--x".
            std::string value = inlineValue ? *inlineValue : args[++i];
            auto& slot = m_values[name];
            // A valued option may appear once; a repeated option appends each of its values in
            // order.
            if (Contains(grammar.valued, name) && !slot.empty())
                throw UsageError("option " + name + " given twice");
            slot.push_back(value);
        } else {
            throw UsageError("unknown option " + a);
        }
    }
}

std::optional<std::string> CliArgs::Value(const std::string& name) const
{
    auto it = m_values.find(name);
    // An option that was never given and one with no values both read as absent.
    if (it == m_values.end() || it->second.empty())
        return std::nullopt;
    return it->second.front();
}

std::string CliArgs::Required(const std::string& name) const
{
    std::optional<std::string> v = Value(name);
    if (!v)
        throw UsageError("missing " + name);
    return *v;
}

std::vector<std::string> CliArgs::Values(const std::string& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? std::vector<std::string>{} : it->second;
}

long ParseNumber(const std::string& text, long min, long max, const std::string& what)
{
    long v = 0;
    // The number must use all of the text. "60s" stops at 's' and is refused, as are an empty
    // text, a leading '+' or blank, and a value that overflows long.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        throw UsageError(what + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not '" + text + "'");
    return v;
}
