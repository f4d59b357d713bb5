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

// The usage of one command, or of the whole program for an empty name.
std::string CommandUsage(const std::string& command);
bool IsCommand(const std::string& command);
