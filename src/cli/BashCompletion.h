#pragma once

#include <string>
#include <vector>

struct CliCommand;

// The bash completion script of sitekeep-cli, written from the command table: the command names, each
// command's options (the "--" words of its synopsis), the daemon names after --daemon, directories
// for DIR and LOCALDIR values, and the stored sites' names where the synopsis says SITE. A command
// added to the table completes without further work.
std::string BashCompletion(const std::vector<CliCommand>& commands, const std::vector<std::string>& daemonNames);
