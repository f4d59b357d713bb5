/*
 * Runs the built sitekeep-cli with the fixture's own configuration directory in front of the given
 * arguments. It also tracks, for each simulator, how many recorded commands the test has already
 * looked at.
 */
#include "support/CliSiteTest.h"

namespace sitekeep::test {

ProcessResult CliSiteTest::Cli(std::vector<std::string> args, const std::string& input)
{
    args.insert(args.begin(), {SITEKEEP_CLI_PATH, "--config-dir", m_config.Path()});
    return RunProcess(args, input);
}

void CliSiteTest::AddSite(const std::string& name, int port, const std::string& daemon, const std::string& user,
                          const std::string& password)
{
    // Uses the same prefix as Cli but asserts success. The ASSERT returns only from this helper,
    // so the calling test goes on unless it checks HasFatalFailure.
    const ProcessResult r =
        RunProcess({SITEKEEP_CLI_PATH, "--config-dir", m_config.Path(), "add-site", "--name", name, "--host",
                    "127.0.0.1", "--port", std::to_string(port), "--user", user, "--daemon", daemon, "--passive"},
                   password + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

std::vector<std::string> CliSiteTest::NewSiteCommands(const SimulatorProcess& sim)
{
    const auto all = sim.Recorded();
    std::vector<std::string> commands;
    // operator[] starts a simulator not seen before at 0. The reference is moved to all.size() at
    // the end, so the next call returns only SITE commands recorded later.
    size_t& seen = m_seen[&sim];
    for (size_t i = seen; i < all.size(); ++i)
        if (all[i].rfind("SITE ", 0) == 0)
            commands.push_back(all[i].substr(5));
    seen = all.size();
    return commands;
}

bool CliSiteTest::ValidJson(const std::string& text)
{
    // The text counts as valid when Python's json.load reads it from standard input without
    // raising, judged by the exit code.
    return RunProcess({SITEKEEP_PYTHON, "-c", "import json,sys; json.load(sys.stdin)"}, text).exitCode == 0;
}

} // namespace sitekeep::test
