#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Exit statuses of sitekeep-cli.
enum CliExit : int
{
    kExitOk = 0,      // every reply was 2xx
    kExitReply = 1,   // a reply was not 2xx
    kExitConnect = 2, // the connection or the logon failed
    kExitUsage = 64,  // bad command line or input
};

// A usage error: its message is printed on one line, followed by the usage text.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A command that cannot go on for a reason that is not the command line's (a site's password that the
// keyring could not give): its message is printed on one line and the program ends with status.
class CommandFailed : public std::runtime_error
{
public:
    CommandFailed(int status, const std::string& message) : std::runtime_error(message), m_status(status) {}
    int Status() const { return m_status; }

private:
    int m_status;
};

// A command's options and positional arguments. Options are declared up front: a flag takes no value,
// a valued option takes the next argument, a repeated option collects every value.
class CliArgs
{
public:
    struct Grammar
    {
        std::vector<std::string> flags;
        std::vector<std::string> valued;
        std::vector<std::string> repeated;
    };

    // Throws UsageError for an unknown option or a missing value. "--" ends the options.
    CliArgs(const std::vector<std::string>& args, const Grammar& grammar);

    bool Flag(const std::string& name) const { return m_flags.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
    std::string Required(const std::string& name) const;
    std::vector<std::string> Values(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return m_positional; }

private:
    std::map<std::string, bool> m_flags;
    std::map<std::string, std::vector<std::string>> m_values;
    std::vector<std::string> m_positional;
};

// Parses a whole decimal number within [min, max]; throws UsageError naming what for otherwise.
long ParseNumber(const std::string& text, long min, long max, const std::string& what);
