#pragma once

#include <string>
#include <vector>

// The command line of sitekeep-monitor: --config-dir DIR, --site NAME (repeatable: the sites to watch
// for this run instead of the remembered ones), --help, --version.
struct MonitorOptions
{
    std::string configDirectory;
    std::vector<std::string> sites;
    bool help = false;
    bool version = false;
    std::string error; // set when the command line cannot be used
};

MonitorOptions ParseMonitorOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string MonitorUsage();
