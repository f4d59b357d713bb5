#pragma once

#include "support/Process.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace sitekeep::test {

// The frame of the tests that run the built sitekeep-cli against the simulator: a configuration
// directory of their own with the sites they add.
class CliSiteTest : public ::testing::Test
{
protected:
    // sitekeep-cli with the test's configuration directory and args, and input on standard input.
    ProcessResult Cli(std::vector<std::string> args, const std::string& input = {});
    // Stores a site on 127.0.0.1:port (the password goes in on standard input).
    void AddSite(const std::string& name, int port, const std::string& daemon = "glFTPD",
                 const std::string& user = "demo", const std::string& password = "demo");
    // The SITE commands the simulator received since the last call for it, without "SITE ".
    std::vector<std::string> NewSiteCommands(const SimulatorProcess& sim);
    static bool ValidJson(const std::string& text);

    TempDir m_config;
    std::map<const SimulatorProcess*, size_t> m_seen;
};

} // namespace sitekeep::test
