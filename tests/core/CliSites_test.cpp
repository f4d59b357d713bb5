// sitekeep-cli on several sites at once: play, and the reading commands with --site, --all and
// --sites-file, end to end against several simulators, a site that hangs and one that refuses.
#include "support/CliSiteTest.h"
#include "support/SampleSites.h"
#include "support/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sitekeep::test;

namespace {

class CliSites : public CliSiteTest
{
protected:
    // The id the store gave the site named name ("sites" lists id TAB name ...).
    std::string IdOf(const std::string& name)
    {
        for (const std::string& line : CompleteLines(Cli({"sites"}).out)) {
            const size_t tab = line.find('\t');
            if (line.compare(tab + 1, name.size() + 1, name + "\t") == 0)
                return line.substr(0, tab);
        }
        return {};
    }

    static bool Contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
};

// Commands whose replies do not change from one run to the next, so a site's output can be compared.
const std::vector<std::string> kCommands = {"GROUPS", "USERS", "BOGUS"};

TEST_F(CliSites, PlayOnSeveralSitesPrintsEachSiteAsARunOnItAloneWhateverTheOthersDo)
{
    SimulatorProcess a, b, c;
    ASSERT_TRUE(a.Port() && b.Port() && c.Port());
    ScriptedFtpServer hanging; // accepts and never answers
    hanging.Silence().Start();
    AddSite("a", a.Port());
    AddSite("b", b.Port());
    AddSite("c", c.Port());
    AddSite("hanging", hanging.Port());
    AddSite("refusing", ClosedPort());

    std::map<std::string, std::string> alone;
    for (const char* site : {"a", "b", "c"}) {
        std::vector<std::string> args = {"play", "--site", site};
        args.insert(args.end(), kCommands.begin(), kCommands.end());
        const ProcessResult r = Cli(args);
        EXPECT_EQ(r.exitCode, 1) << r.err; // BOGUS is refused
        EXPECT_EQ(r.err, "") << "one site: no summary";
        alone[site] = r.out;
    }

    std::vector<std::string> args = {"play",    "--timeout", "2", "--parallel", "4",        "--site", "a", "--site",
                                     "hanging", "--site",    "b", "--site",     "refusing", "--site", "c"};
    args.insert(args.end(), kCommands.begin(), kCommands.end());
    const ProcessResult all = Cli(args);
    EXPECT_EQ(all.exitCode, 2) << "the worst of the sites': two could not be reached\n" << all.err;
    size_t total = 0;
    for (const auto& [site, out] : alone) {
        EXPECT_TRUE(Contains(all.out, out)) << "the block of " << site << " is whole:\n" << all.out;
        total += out.size();
    }
    EXPECT_EQ(all.out.size(), total) << "nothing but the three blocks on standard output";
    for (const SimulatorProcess* sim : {&a, &b, &c}) {
        const auto commands = NewSiteCommands(*sim);
        EXPECT_EQ(commands, (std::vector<std::string>{"GROUPS", "USERS", "BOGUS", "GROUPS", "USERS", "BOGUS"}));
    }
    EXPECT_TRUE(Contains(all.err, "sitekeep-cli: cannot log on to hanging: ")) << all.err;
    EXPECT_TRUE(Contains(all.err, "sitekeep-cli: cannot log on to refusing: Unable to connect to server\n")) << all.err;
    // The summary: one row per site in the order given.
    const auto lines = CompleteLines(all.err);
    const auto head = std::find(lines.begin(), lines.end(), "site\tsent\trefused\tfailed\ttime");
    ASSERT_NE(head, lines.end()) << all.err;
    ASSERT_EQ(lines.end() - head, 6) << all.err;
    EXPECT_EQ(head[1].rfind("a\t3\t1\t\t", 0), 0u) << head[1];
    EXPECT_EQ(head[2].rfind("hanging\t0\t0\tcould not log on (", 0), 0u) << head[2];
    EXPECT_EQ(head[3].rfind("b\t3\t1\t\t", 0), 0u) << head[3];
    EXPECT_EQ(head[4].rfind("refusing\t0\t0\tcould not log on (Unable to connect to server)\t", 0), 0u) << head[4];
    EXPECT_EQ(head[5].rfind("c\t3\t1\t\t", 0), 0u) << head[5];

    // Interleaved, every line names its site.
    const ProcessResult mixed = Cli({"play", "--interleave", "--site", "a", "--site", "b", "GROUPS"});
    EXPECT_EQ(mixed.exitCode, 0) << mixed.err;
    for (const std::string& line : CompleteLines(mixed.out))
        EXPECT_TRUE(line.rfind("a: ", 0) == 0 || line.rfind("b: ", 0) == 0) << line;
    EXPECT_TRUE(Contains(mixed.out, "a: SITE GROUPS\n")) << mixed.out;
}

TEST_F(CliSites, ExitStatusIsTheWorstOfTheSites)
{
    SimulatorProcess sim;
    ASSERT_NE(sim.Port(), 0);
    AddSite("one", sim.Port());
    AddSite("two", sim.Port());
    AddSite("down", ClosedPort());
    const struct
    {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"play", "--site", "one", "--site", "two", "WHO"}, 0},
        {{"play", "--parallel", "1", "--site", "one", "--site", "two", "WHO", "BOGUS"}, 1},
        {{"play", "--site", "one", "--site", "down", "WHO"}, 2},
        {{"who", "--site", "one", "--site", "two"}, 0},
        {{"user", "--site", "one", "--site", "two", "nobody"}, 1},
        {{"who", "--site", "down", "--site", "one"}, 2},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args[0] << " " << c.args.back() << "\n" << r.err;
    }
}

TEST_F(CliSites, ReadingCommandsAskEverySiteAndSayEachFailureInItsPlace)
{
    SimulatorProcess g1, g2, raiden({"--daemon", "raidenftpd"}), g6({"--daemon", "g6"});
    ASSERT_TRUE(g1.Port() && g2.Port() && raiden.Port() && g6.Port());
    AddSite("g1", g1.Port());
    AddSite("r", raiden.Port(), "RaidenFTPD");
    AddSite("down", ClosedPort());
    AddSite("g6", g6.Port(), "G6");
    AddSite("g2", g2.Port());

    // --all picks exactly the glFTPD sites, in store order; the rows are those of one site alone.
    const ProcessResult one = Cli({"groups", "g1"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const ProcessResult groups = Cli({"groups", "--all", "--timeout", "5"});
    EXPECT_EQ(groups.exitCode, 2) << groups.err;
    std::string expected = "site\t" + CompleteLines(one.out).front() + "\n";
    for (const char* site : {"g1", "g2"}) {
        const auto lines = CompleteLines(one.out);
        for (size_t i = 1; i < lines.size(); ++i)
            expected += std::string(site) + "\t" + lines[i] + "\n";
    }
    EXPECT_EQ(groups.out, expected);
    EXPECT_TRUE(Contains(groups.err, "sitekeep-cli: cannot log on to down: Unable to connect to server\n"))
        << groups.err;
    EXPECT_EQ(NewSiteCommands(g1), (std::vector<std::string>{"GROUPS", "GROUPS"}));
    EXPECT_EQ(NewSiteCommands(g2), (std::vector<std::string>{"GROUPS"}));
    EXPECT_TRUE(NewSiteCommands(raiden).empty());
    EXPECT_TRUE(NewSiteCommands(g6).empty());

    // JSON: one object per site, the failure in its place.
    const ProcessResult who = Cli({"who", "--all", "--format", "json"});
    EXPECT_EQ(who.exitCode, 2) << who.err;
    EXPECT_TRUE(ValidJson(who.out)) << who.out;
    const std::vector<std::string> order = {"\"site\": \"g1\", \"rows\": [", "\"site\": \"r\", \"rows\": [",
                                            "\"site\": \"down\", \"status\": 2, \"error\": \"",
                                            "\"site\": \"g6\", \"rows\": [", "\"site\": \"g2\", \"rows\": ["};
    size_t at = 0;
    for (const std::string& part : order) {
        const size_t found = who.out.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << "\n" << who.out;
        at = found == std::string::npos ? at : found;
    }

    // A record gains the site in front of each line; a sites file names sites as --site does.
    const std::string list = m_config.File("list");
    std::ofstream(list) << "# the two that keep user records\n\ng1\r\n  #" << IdOf("r") << "  \n";
    const ProcessResult bob = Cli({"user", "--sites-file", list, "bob"});
    EXPECT_EQ(bob.exitCode, 0) << bob.err;
    EXPECT_TRUE(Contains(bob.out, "g1\tname\tbob\n")) << bob.out;
    EXPECT_TRUE(Contains(bob.out, "r\tusername\tbob\n")) << bob.out;
    for (const std::string& line : CompleteLines(bob.out))
        EXPECT_TRUE(line.rfind("g1\t", 0) == 0 || line.rfind("r\t", 0) == 0) << line;
    NewSiteCommands(raiden);

    // Choices that cannot work are usage errors before any logon.
    const std::vector<std::vector<std::string>> refused = {
        {"groups", "--site", "r"}, // not a glFTPD site
        {"who", "--sites-file", m_config.File("missing")},
        {"who", "--all", "g1"},              // SITE is left out with --all
        {"who", "--all", "--parallel", "0"}, // at least one at a time
        {"play", "WHO"},                     // no site at all
    };
    for (const auto& args : refused) {
        const ProcessResult r = Cli(args);
        EXPECT_EQ(r.exitCode, 64) << args[0] << " " << args[1] << "\n" << r.err;
    }
    EXPECT_TRUE(NewSiteCommands(raiden).empty());
}

} // namespace
