/*
 * Entry point of sitekeep-cli. It handles the global options that come before the command name,
 * looks the command up, and runs its handler with a CliContext over the standard streams. A
 * UsageError prints the message and that command's usage and returns kExitUsage. A CommandFailed
 * prints its message and returns its own status.
 */
#include "cli/BashCompletion.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/CliOutput.h"
#include "daemons/Daemon.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage(const std::string& message, const std::string& command)
{
    std::cerr << "sitekeep-cli: " << message << "\n" << CommandUsage(command);
    return kExitUsage;
}

// "--completion bash" writes the shell completion script; the build installs what it prints.
int Completion(const std::vector<std::string>& args, size_t i)
{
    // Only "bash" is accepted as the shell name.
    if (i + 1 >= args.size() || args[i + 1] != "bash")
        return Usage("--completion takes the shell's name: bash", "");
    std::vector<std::string> daemons;
    for (sitekeep::Daemon daemon : sitekeep::DaemonChoiceOrder())
        daemons.emplace_back(sitekeep::DaemonName(daemon));
    std::cout << BashCompletion(CliCommands(), daemons);
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // A server that drops the connection must fail the write, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string configDir;
    size_t i = 0;
    // Global options are read only up to the first other argument, which is taken as the command:
    // "--config-dir d list" sets d and runs list.
    for (; i < args.size(); ++i) {
        if (args[i] == "--version") {
            std::cout << SITEKEEP_VERSION << "\n";
            return kExitOk;
        }
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << CommandUsage("");
            return kExitOk;
        }
        if (args[i] == "--completion")
            return Completion(args, i);
        if (args[i] == "--config-dir") {
            if (i + 1 >= args.size())
                return Usage("option --config-dir needs a value", "");
            // The next argument is taken as the value even when it starts with "--".
            configDir = args[++i];
            if (configDir.empty())
                return Usage("--config-dir must not be empty", "");
            continue;
        }
        if (args[i].rfind("--config-dir=", 0) == 0) {
            // 13 is the length of "--config-dir=".
            configDir = args[i].substr(13);
            continue;
        }
        break;
    }
    if (i >= args.size())
        return Usage("missing command", "");
    const std::string command = args[i];
    const CliCommand* row = FindCliCommand(command);
    if (!row)
        return Usage("unknown command '" + command + "'", "");
    std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    // Help among the command's arguments shows that command's usage, but only before a "--"; after
    // it, "-h" belongs to the command.
    for (const std::string& a : rest) {
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            std::cout << CommandUsage(command);
            return kExitOk;
        }
    }
    // Every earlier path returns before the context is built, so help, version and unknown
    // commands never construct it.
    CliContext ctx(configDir, std::cin, std::cout, std::cerr);
    try {
        return row->handler(ctx, rest);
    } catch (const UsageError& e) {
        return Usage(e.what(), command);
    } catch (const CommandFailed& e) {
        // The failure text goes through TerminalText before it reaches the terminal.
        std::cerr << "sitekeep-cli: " << CliOutput::TerminalText(e.what()) << "\n";
        return e.Status();
    }
}
