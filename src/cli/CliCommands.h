#pragma once

#include <string>
#include <vector>

class CliContext;

// The commands of sitekeep-cli. Each takes the arguments after its name and returns the exit status;
// bad arguments throw UsageError.
int CmdSites(CliContext& ctx, const std::vector<std::string>& args);
int CmdAddSite(CliContext& ctx, const std::vector<std::string>& args);
int CmdRemoveSite(CliContext& ctx, const std::vector<std::string>& args);
int CmdRun(CliContext& ctx, const std::vector<std::string>& args);
int CmdPlay(CliContext& ctx, const std::vector<std::string>& args);
int CmdLs(CliContext& ctx, const std::vector<std::string>& args);
int CmdGet(CliContext& ctx, const std::vector<std::string>& args);
int CmdUsers(CliContext& ctx, const std::vector<std::string>& args);
int CmdUser(CliContext& ctx, const std::vector<std::string>& args);
int CmdSetUser(CliContext& ctx, const std::vector<std::string>& args);
int CmdGroups(CliContext& ctx, const std::vector<std::string>& args);
int CmdWho(CliContext& ctx, const std::vector<std::string>& args);
int CmdStats(CliContext& ctx, const std::vector<std::string>& args);
int CmdGroupCredits(CliContext& ctx, const std::vector<std::string>& args);
int CmdTrust(CliContext& ctx, const std::vector<std::string>& args);

// The COMMANDs of run and play as given, or for "-" the lines of standard input (blank lines skipped),
// which keeps a password out of the process list that every local user can read. A password among
// commands given on the command line still goes out, after a warning. Bad commands are a usage error.
std::vector<std::string> ReadCommands(CliContext& ctx, std::vector<std::string> commands);

// One row of the command table: the name typed, its usage text (first line the synopsis, then the
// explanation) and the function that runs it.
struct CliCommand
{
    std::string name;
    std::string usage;
    int (*handler)(CliContext& ctx, const std::vector<std::string>& args);
};

// Every command, in the order the program's usage lists them.
const std::vector<CliCommand>& CliCommands();
// The row of a command name, or nullptr.
const CliCommand* FindCliCommand(const std::string& name);

// The usage of one command, or of the whole program for an empty name.
std::string CommandUsage(const std::string& command);
// The daemon names that --daemon accepts, joined by ", ".
std::string DaemonNameList();
