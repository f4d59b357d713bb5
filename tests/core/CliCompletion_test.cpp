// The CLI's command table reaches its users: the bash completion that the built sitekeep-cli writes
// (the file the install puts in place) completes every command and option, and the man page names
// every command.
#include "cli/CliCommands.h"
#include "store/AtomicFile.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

using namespace sitekeep::test;

namespace {

class CliCompletionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ProcessResult r = RunProcess({SITEKEEP_CLI_PATH, "--completion", "bash"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        s_script = r.out;
    }

    // What bash offers for the command line `words` (the last word is the one being completed), as the
    // shell would call the completion function.
    std::set<std::string> Complete(const std::vector<std::string>& words, const std::string& home = "/nonexistent")
    {
        std::string line = "COMP_WORDS=('" SITEKEEP_CLI_PATH "'";
        for (const std::string& word : words)
            line += " '" + word + "'";
        line += ")\nCOMP_CWORD=" + std::to_string(words.size()) + "\nHOME='" + home +
                "'\nunset XDG_CONFIG_HOME\n_sitekeep_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
        ProcessResult r = RunProcess({"/bin/bash", "--norc", "-c", s_script + line});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::set<std::string> offered;
        std::istringstream lines(r.out);
        for (std::string word; std::getline(lines, word);) {
            if (!word.empty())
                offered.insert(word);
        }
        return offered;
    }

    static std::string s_script;
};

std::string CliCompletionTest::s_script;

TEST_F(CliCompletionTest, EveryCommandAndEachOfItsOptionsCompletes)
{
    const std::set<std::string> all = Complete({""});
    EXPECT_TRUE(all.count("--config-dir") && all.count("--help") && all.count("--version"));
    const std::regex option("--[a-z][a-z-]*");
    for (const CliCommand& command : CliCommands()) {
        EXPECT_TRUE(all.count(command.name)) << command.name;
        EXPECT_EQ(
            Complete({"--config-dir", "/tmp", command.name.substr(0, command.name.size() - 1)}).count(command.name), 1u)
            << command.name;
        // Every option the usage names is offered after the command, and only those.
        std::set<std::string> expected{"--help"};
        for (auto it = std::sregex_iterator(command.usage.begin(), command.usage.end(), option);
             it != std::sregex_iterator(); ++it) {
            if (it->str() != "--config-dir")
                expected.insert(it->str());
        }
        EXPECT_EQ(Complete({command.name, "--"}), expected) << command.name;
    }
}

TEST_F(CliCompletionTest, ValuesSitesAndArguments)
{
    TempDir config;
    for (const char* name : {"Demo Site", "Other"}) {
        ProcessResult r = RunProcess({SITEKEEP_CLI_PATH, "--config-dir", config.Path(), "add-site", "--name", name,
                                      "--host", "127.0.0.1", "--port", "21", "--user", "u", "--daemon", "glFTPD"},
                                     "pw\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    using Offered = std::set<std::string>;
    const std::string dir = config.Path();
    struct Case
    {
        std::vector<std::string> words;
        Offered offered;
    };
    const std::vector<Case> cases = {
        {{"add-site", "--daemon", "R"}, {"RaidenFTPD"}},
        {{"add-site", "--name", "x", "--daemon", ""}, {"glFTPD", "RaidenFTPD", "G6", "IOFTPD"}},
        {{"--config-dir", dir, "run", ""}, {"Demo\\ Site", "Other"}},
        {{"--config-dir", dir, "run", "--timeout", "5", "De"}, {"Demo\\ Site"}},
        {{"--config-dir", dir, "run", "Demo\\ S"}, {"Demo\\ Site"}},
        {{"--config-dir", "=", dir, "play", "--site", "O"}, {"Other"}},
        {{"--config-dir", dir, "ls", "Other", ""}, {}}, // a remote path: nothing local to offer
        {{"--config-dir", dir, "run", "Other", "who", ""}, {}},
        {{"--config-dir", dir, "bogus", ""}, {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.words)
            line += word + " ";
        EXPECT_EQ(Complete(c.words), c.offered) << line;
    }

    // The default directory is used when none is given; a directory that does not exist is not created.
    TempDir home;
    std::filesystem::create_directories(home.File(".config"));
    std::filesystem::create_symlink(std::filesystem::path(dir), home.File(".config/sitekeep"));
    EXPECT_EQ(Complete({"remove-site", "O"}, home.Path()), Offered{"Other"});
    EXPECT_EQ(Complete({"--config-dir", config.File("missing"), "run", ""}), Offered{});
    EXPECT_FALSE(std::filesystem::exists(config.File("missing")));
}

TEST(CliManPage, NamesEveryCommandAndOption)
{
    std::string page;
    ASSERT_TRUE(sitekeep::ReadWholeFile(SITEKEEP_SOURCE_DIR "/dist/man/sitekeep-cli.1", page));
    const std::regex option("--[a-z][a-z-]*");
    for (const CliCommand& command : CliCommands()) {
        const std::regex entry("\n\\.B " + command.name + "( |\n)");
        EXPECT_TRUE(std::regex_search(page, entry)) << "the man page has no entry for " << command.name;
        for (auto it = std::sregex_iterator(command.usage.begin(), command.usage.end(), option);
             it != std::sregex_iterator(); ++it) {
            // The page writes each hyphen as "\-".
            const std::string written = std::regex_replace(it->str(), std::regex("-"), "\\-");
            EXPECT_NE(page.find(written), std::string::npos) << "the man page does not explain " << it->str();
        }
    }
}

} // namespace
