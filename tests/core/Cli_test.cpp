// End-to-end tests of sitekeep-cli: the built executable against the scripted server and pyftpdlib.
#include "cli/CliCommands.h"
#include "store/AtomicFile.h"
#include "store/SiteStore.h"
#include "support/Process.h"
#include "support/PyFtpServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <set>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace sitekeep::test;
using sitekeep::ReadWholeFile;

namespace {

// Each test gets a fresh temporary directory as the store, so the first site added gets id 0 and
// every CLI run in a test sees the sites added earlier in that same test.
class CliTest : public ::testing::Test
{
protected:
    // Runs the built executable with --config-dir prepended, so a command cannot fall back to any
    // other store; input becomes the child's standard input. args is taken by value, so the
    // insertion leaves the caller's vector unchanged.
    ProcessResult Cli(std::vector<std::string> args, const std::string& input = {})
    {
        args.insert(args.begin(), {SITEKEEP_CLI_PATH, "--config-dir", m_config.Path()});
        return RunProcess(args, input);
    }

    // Adds a site and returns its id text.
    std::string AddSite(const std::string& name, int port, const std::string& password = "pw",
                        const std::string& user = "demo")
    {
        // add-site reads the password as one line from standard input, hence the trailing newline;
        // without it the command is a usage error (the "no password line" case below).
        ProcessResult r = Cli({"add-site", "--name", name, "--host", "127.0.0.1", "--port", std::to_string(port),
                               "--user", user, "--daemon", "glFTPD", "--passive"},
                              password + "\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The new id is the first line of standard output, e.g. "0" for the first site and "1" for
        // the second. If there is no newline, find gives npos and substr keeps the whole output.
        return r.out.substr(0, r.out.find('\n'));
    }

    // The raw bytes of the store's "sites" file. The result of ReadWholeFile is ignored, so
    // callers compare only the bytes.
    std::string SitesFile()
    {
        std::string bytes;
        ReadWholeFile(m_config.File("sites"), bytes);
        return bytes;
    }

    // Holds the "sites" file and anything else the CLI writes under --config-dir; the tests use it
    // to inspect or parse the stored result.
    TempDir m_config;
};

} // namespace

// Each command in CliCommands must be listed in the top-level help after the "Commands:" header,
// and its own --help must exit 0 with a usage line.
TEST_F(CliTest, VersionAndHelp)
{
    EXPECT_EQ(Cli({"--version"}).out, "0.9\n");
    const ProcessResult help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const size_t commands = help.out.find("\nCommands:\n");
    ASSERT_NE(commands, std::string::npos) << help.out;
    for (const CliCommand& row : CliCommands()) {
        const std::string& command = row.name;
        const size_t listed = help.out.find("\n  " + command, commands);
        ASSERT_NE(listed, std::string::npos) << command;
        // listed + 3 skips "\n  ", so this looks at the byte right after the name; requiring a
        // space or newline there stops "user" from being satisfied by a listed "users". For "who",
        // the check reads help.out[listed + 6].
        EXPECT_NE(std::string(" \n").find(help.out[listed + 3 + command.size()]), std::string::npos) << command;
        ProcessResult r = Cli({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_NE(r.out.find(std::string("usage: sitekeep-cli [--config-dir DIR] ") + command), std::string::npos)
            << r.out;
    }
}

// Ids count up from 0, and sites prints id, name, host, port, user and daemon separated by tabs.
// remove-site accepts either "#id" or the exact name, even a name with a blank in it.
TEST_F(CliTest, SitesAreAddedListedAndRemoved)
{
    EXPECT_EQ(AddSite("alpha", 2121, "s3cret"), "0");
    EXPECT_EQ(AddSite("beta site", 2122), "1");
    ProcessResult list = Cli({"sites"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "0\talpha\t127.0.0.1\t2121\tdemo\tglFTPD\n1\tbeta site\t127.0.0.1\t2122\tdemo\tglFTPD\n");
    // The stored file must not hold the password in plain form.
    EXPECT_EQ(SitesFile().find("s3cret"), std::string::npos) << "the password is stored scrambled";
    EXPECT_EQ(Cli({"remove-site", "#0"}).exitCode, 0);
    EXPECT_EQ(Cli({"remove-site", "beta site"}).exitCode, 0);
    EXPECT_EQ(Cli({"sites"}).out, "");
}

// Every case must exit 64 and print a message that starts with "sitekeep-cli: " and contains
// "usage:". The sites file must stay byte for byte as it was, so each refusal happens before the
// store is written.
TEST_F(CliTest, BadInputIsAUsageErrorAndLeavesTheSiteFileAlone)
{
    AddSite("alpha", 2121);
    const std::string before = SitesFile();
    const std::vector<std::string> add = {"add-site", "--name", "n", "--host", "h", "--user", "u"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = add;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // Daemon names are matched case-sensitively ("glftpd" is refused). A command holding CR LF or
    // a lone CR is refused rather than split into two. "-" must be the only command given, and
    // input made only of blank or whitespace lines counts as nothing to read.
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {"unknown command", {"frobnicate"}, ""},
        {"no command", {}, ""},
        {"unknown site", {"remove-site", "gamma"}, ""},
        {"unknown id", {"remove-site", "#7"}, ""},
        {"missing site", {"remove-site"}, ""},
        {"port not a number", with({"--port", "21x", "--daemon", "glFTPD"}), "pw\n"},
        {"port out of range", with({"--port", "70000", "--daemon", "glFTPD"}), "pw\n"},
        {"unknown daemon", with({"--port", "21", "--daemon", "glftpd"}), "pw\n"},
        {"missing daemon", with({"--port", "21"}), "pw\n"},
        {"no password line", with({"--port", "21", "--daemon", "G6"}), ""},
        {"unknown option", with({"--port", "21", "--daemon", "G6", "--colour"}), "pw\n"},
        {"run without command", {"run", "alpha"}, ""},
        {"run with a line break", {"run", "alpha", "WHO\r\nDELUSER bob"}, ""},
        {"bad timeout", {"run", "--timeout", "soon", "alpha", "WHO"}, ""},
        {"bad max-time", {"ls", "--max-time", "0", "alpha"}, ""},
        {"play without site", {"play", "WHO"}, ""},
        {"- among other commands", {"run", "alpha", "-", "WHO"}, "WHO\n"},
        {"- with nothing to read", {"play", "--site", "alpha", "-"}, "\n \n"},
        {"- with a CR inside a line", {"run", "alpha", "-"}, "WHO\rDELUSER bob\n"},
        {"get into a missing directory", {"get", "alpha", "f", "/nonexistent/dir"}, ""},
    };
    for (const Case& c : cases) {
        ProcessResult r = Cli(c.args, c.input);
        EXPECT_EQ(r.exitCode, 64) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("sitekeep-cli: ", 0), 0u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.what;
        // Checked after every case, so any write made before a refusal would show up here.
        EXPECT_EQ(SitesFile(), before) << c.what;
    }
}

// A command with no "site" prefix gets "SITE " added, and a lowercase "site " is sent as "SITE ".
// The CHPASS password is masked in the output. Exit 1 means the connection worked but a reply was
// not 2xx.
TEST_F(CliTest, RunSendsSiteAndRawCommandsAndMasksPasswords)
{
    ScriptedFtpServer server;
    // The script lists, in order, each line the server expects and the replies it sends back;
    // Finish() and Report() tell whether the client followed that script.
    server.Logon("demo", "pw")
        .Expect("SITE WHO")
        .Reply("200-bob is online")
        .Reply("200 Command Successful.")
        .Expect("SITE CHPASS bob n3wpass")
        .Reply("200 Password changed.")
        .Expect("SITE NOSUCH")
        .Reply("500 Unknown command.")
        .Expect("QUIT")
        .Reply("221 Goodbye.");
    server.Start();
    AddSite("alpha", server.Port());
    ProcessResult r = Cli({"run", "alpha", "site WHO", "CHPASS bob n3wpass", "NOSUCH"});
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(r.exitCode, 1) << "one reply was not 2xx";
    EXPECT_NE(r.out.find("SITE WHO\n200-bob is online\n200 Command Successful.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SITE CHPASS bob ********\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("n3wpass"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("500 Unknown command."), std::string::npos);
    // The password came from the command line, so a warning goes to standard error even though the
    // command succeeded.
    EXPECT_EQ(r.err, "sitekeep-cli: warning: a password on the command line can be read by every local user; "
                     "COMMAND - reads it from standard input\n");

    ScriptedFtpServer raw;
    raw.Logon("demo", "pw").Expect("NOOP").Reply("200 NOOP ok.").Expect("QUIT").Reply("221 Goodbye.");
    raw.Start();
    AddSite("raw", raw.Port());
    // With --raw, NOOP goes out without the SITE prefix; no command carries a password, so
    // standard error stays empty.
    ProcessResult ok = Cli({"run", "--raw", "raw", "NOOP"});
    EXPECT_TRUE(raw.Finish()) << raw.Report();
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.err, "") << "no password, no warning";
}

// With "-", commands are read one per line from standard input, and no warning is printed because
// no password is on the command line.
TEST_F(CliTest, CommandsWithPasswordsComeFromStandardInput)
{
    ScriptedFtpServer one, two;
    one.Logon("demo", "pw")
        .Expect("SITE WHO")
        .Reply("200 Nobody here.")
        .Expect("SITE CHPASS bob n3w pass")
        .Reply("200 Password changed.")
        .Expect("QUIT")
        .Reply("221 Goodbye.");
    two.Logon("demo", "pw")
        .Expect("SITE GADDUSER staff carol s3cret *@127.0.0.1")
        .Reply("200 User added.")
        .Expect("QUIT")
        .Reply("221 Goodbye.");
    one.Start();
    two.Start();
    AddSite("one", one.Port());
    AddSite("two", two.Port());

    // The CR LF line ending is accepted, empty and all-space lines are skipped, and the last line
    // is used even without a newline. "n3w pass" shows the whole rest of the CHPASS line is
    // masked, blank included.
    const ProcessResult run = Cli({"run", "one", "-"}, "WHO\r\n\n  \nCHPASS bob n3w pass");
    EXPECT_TRUE(one.Finish()) << one.Report();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("SITE CHPASS bob ********\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("n3w"), std::string::npos) << run.out;

    // For GADDUSER, the word after the user name is the password; it must not appear in play's
    // output.
    const ProcessResult play = Cli({"play", "--site", "two", "-"}, "GADDUSER staff carol s3cret *@127.0.0.1\n");
    EXPECT_TRUE(two.Finish()) << two.Report();
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.err, "");
    EXPECT_EQ(play.out.find("s3cret"), std::string::npos) << play.out;
}

TEST_F(CliTest, ConnectionAndLogonFailuresExitWithTwo)
{
    // Nothing listens on a port just released by a closed scripted server.
    int deadPort;
    {
        ScriptedFtpServer gone;
        deadPort = gone.Port();
    }
    AddSite("dead", deadPort);
    ProcessResult refused = Cli({"run", "--timeout", "5", "dead", "WHO"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Connection failed"), std::string::npos) << refused.err;

    ScriptedFtpServer server;
    // Scripted without the Logon helper, so whatever PASS line arrives is answered with 530.
    server.Reply("220 Welcome")
        .Expect("USER demo")
        .Reply("331 Password required")
        .ExpectAny()
        .Reply("530 Login incorrect.");
    server.Start();
    AddSite("wrongpw", server.Port(), "bad");
    ProcessResult denied = Cli({"run", "wrongpw", "WHO"});
    EXPECT_TRUE(server.Finish()) << server.Report();
    // A refused logon counts as a connection-level failure (2), not a refused command (1).
    // Standard error carries the server's own 530 text.
    EXPECT_EQ(denied.exitCode, 2);
    EXPECT_NE(denied.err.find("530 Login incorrect."), std::string::npos) << denied.err;
    EXPECT_EQ(denied.out.find("bad"), std::string::npos) << "the password is never echoed";
}

TEST_F(CliTest, PlayRunsEachSiteWithItsOwnLogon)
{
    ScriptedFtpServer a, b;
    for (ScriptedFtpServer* s : {&a, &b}) {
        s->Logon("demo", "pw").Expect("SITE WHO").Reply("200 Nobody here.").Expect("QUIT").Reply("221 Goodbye.");
        s->Start();
    }
    AddSite("alpha", a.Port());
    AddSite("beta", b.Port());
    // --parallel 1 runs the sites one at a time in --site order, so alpha's lines come before
    // beta's. "#1" picks beta by id, and each output line starts with the site's name.
    ProcessResult r = Cli({"play", "--parallel", "1", "--site", "alpha", "--site", "#1", "WHO"});
    EXPECT_TRUE(a.Finish()) << a.Report();
    EXPECT_TRUE(b.Finish()) << b.Report();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t first = r.out.find("alpha: 200 Nobody here.\n");
    size_t second = r.out.find("beta: 200 Nobody here.\n");
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(second, std::string::npos) << r.out;
    EXPECT_LT(first, second);
}

// Against pyftpdlib, ls prints a header and then one row per entry with seven tab-separated
// fields, starting with "..". A symlink's name shows its target after " -> ".
TEST_F(CliTest, ListsAndDownloadsFromARealServer)
{
    TempDir served;
    std::filesystem::create_directory(served.File("Some.Release-GRP"));
    {
        std::ofstream(served.File("name with blanks.nfo")) << "line one\nline two\n";
    }
    std::filesystem::create_symlink("name with blanks.nfo", served.File("link.nfo"));
    PyFtpServer ftp(served.Path(), "demo", "pw");
    ASSERT_NE(ftp.Port(), 0);
    AddSite("real", ftp.Port());

    ProcessResult ls = Cli({"ls", "real"});
    ASSERT_EQ(ls.exitCode, 0) << ls.err;
    std::vector<std::string> rows;
    // Splits the output at each '\n'; a last piece without a newline would be dropped.
    for (size_t pos = 0, end; (end = ls.out.find('\n', pos)) != std::string::npos; pos = end + 1)
        rows.push_back(ls.out.substr(pos, end - pos));
    ASSERT_GE(rows.size(), 4u) << ls.out;
    EXPECT_EQ(rows[0], "name\tsize\tmodified\tday\towner\tgroup\tattributes");
    EXPECT_EQ(rows[1].substr(0, 3), "..\t");
    EXPECT_EQ(rows[2].substr(0, rows[2].find('\t')), "Some.Release-GRP");
    EXPECT_EQ(rows[2].back(), 'x') << "a directory's attributes, e.g. drwxr-xr-x: " << rows[2];
    // 18 is the size of the served file: two 9-byte lines, "line one\n" and "line two\n".
    EXPECT_NE(ls.out.find("\nname with blanks.nfo\t18\t"), std::string::npos) << ls.out;
    EXPECT_NE(ls.out.find("\nlink.nfo -> "), std::string::npos) << ls.out;
    // Exactly six tabs in every row shows that names with blanks never add columns.
    for (const std::string& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 6) << row;

    TempDir local;
    ProcessResult get = Cli({"get", "real", "/name with blanks.nfo", local.Path()});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(local.File("name with blanks.nfo"), bytes));
    // The downloaded copy has CR LF line ends where the served file has LF.
    EXPECT_EQ(bytes, "line one\r\nline two\r\n");

    ProcessResult missing = Cli({"get", "real", "nothere.txt", local.Path()});
    // A missing remote file is a refused command (1), not a connection failure (2).
    EXPECT_EQ(missing.exitCode, 1) << missing.err;
}

TEST_F(CliTest, ServerTextCannotDriveTheTerminal)
{
    ScriptedFtpServer server;
    server.Logon("demo", "pw").Expect("SITE WHO");
    // The literal is split after \x9b because a hex escape would otherwise take in the following
    // "31" digits as well.
    server.Reply("200-\x1b]0;owned\x07\x1b[2J")
        .Reply("200 \x9b"
               "31mdone\r")
        .Expect("QUIT")
        .Reply("221 Bye");
    server.Start();
    AddSite("alpha", server.Port());
    ProcessResult run = Cli({"run", "alpha", "WHO"});
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // In run output, control bytes appear as \xNN in lowercase hex; the CR at the end of the reply
    // line appears as \x0d.
    EXPECT_NE(run.out.find("200-\\x1b]0;owned\\x07\\x1b[2J\n200 \\x9b31mdone\\x0d\n"), std::string::npos) << run.out;

    const std::string listing = "-rw-r--r-- 1 ftp ftp\x1b[8m 5 Jan 10  2021 evil\x1b]0;x\x07\tname\\\r\n";
    ScriptedFtpServer lister;
    lister.Logon("demo", "pw").Passive().Expect("LIST -al").Reply("150 ok").SendData(listing).Reply("226 ok");
    lister.Expect("QUIT").Reply("221 Bye");
    lister.Start();
    AddSite("lister", lister.Port());
    ProcessResult ls = Cli({"ls", "lister"});
    EXPECT_TRUE(lister.Finish()) << lister.Report();
    EXPECT_EQ(ls.exitCode, 0) << ls.err;
    // In ls rows, ESC and BEL become \xNN, the tab in the name becomes \t and the backslash is
    // doubled, while the CR of the CR LF line end is gone; 5 is the size field.
    EXPECT_NE(ls.out.find("\nevil\\x1b]0;x\\x07\\tname\\\\\t5\t"), std::string::npos) << ls.out;
    EXPECT_NE(ls.out.find("\tftp\\x1b[8m\t"), std::string::npos) << ls.out;
    // ESC, BEL, byte 0x9B and CR must not reach either output stream raw, for either command.
    for (const std::string* text : {&run.out, &run.err, &ls.out, &ls.err})
        EXPECT_EQ(text->find_first_of("\x1b\x07\x9b\r"), std::string::npos) << *text;
}

TEST_F(CliTest, ALostConnectionExitsWithTwoAndSaysWhy)
{
    ScriptedFtpServer server;
    server.Logon("demo", "pw").Expect("SITE WHO").Send("200-bob is online\r\n").CloseConnection();
    server.Start();
    AddSite("alpha", server.Port());
    ProcessResult run = Cli({"run", "alpha", "WHO", "KICK bob"});
    EXPECT_TRUE(server.Finish()) << server.Report();
    EXPECT_EQ(run.exitCode, 2);
    // The reply was cut off after "200-", so no result is printed for it. The error names the site
    // and the reason.
    EXPECT_NE(run.err.find("sitekeep-cli: alpha: Connection closed by the server\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("KICK"), std::string::npos) << "a later command is neither sent nor shown: " << run.out;
    // No QUIT and no KICK: once the connection is gone, nothing more is sent.
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER demo", "PASS pw", "SITE WHO"}));

    // The recorder's connection to one site is lost; the next site still gets its commands.
    ScriptedFtpServer lost, next;
    // A reset connection gives "Connection lost (...)", not the "closed by the server" text above.
    // play goes on to the next site, and the exit status is still 2.
    lost.Logon("demo", "pw").Expect("SITE WHO").ResetConnection();
    next.Logon("demo", "pw").Expect("SITE WHO").Reply("200 Nobody.").Expect("SITE KICK bob").Reply("200 Kicked.");
    next.Expect("QUIT").Reply("221 Bye");
    lost.Start();
    next.Start();
    AddSite("lost", lost.Port());
    AddSite("next", next.Port());
    ProcessResult play = Cli({"play", "--site", "lost", "--site", "next", "WHO", "KICK bob"});
    EXPECT_TRUE(lost.Finish()) << lost.Report();
    EXPECT_TRUE(next.Finish()) << next.Report();
    EXPECT_EQ(play.exitCode, 2);
    EXPECT_NE(play.err.find("sitekeep-cli: lost: Connection lost ("), std::string::npos) << play.err;
    EXPECT_NE(play.out.find("next: 200 Kicked.\n"), std::string::npos) << play.out;
}

TEST_F(CliTest, DataThatDidNotArriveIsNeverReportedAsArrived)
{
    // ls: the data connection is refused, and the server says 226 all the same.
    int closed;
    {
        ScriptedFtpServer gone;
        closed = gone.Port();
    }
    ScriptedFtpServer lister;
    lister.Logon("demo", "pw")
        .Expect("PASV")
        .Reply("227 Entering Passive Mode (127,0,0,1," + std::to_string(closed / 256) + "," +
               std::to_string(closed % 256) + ")")
        .Expect("LIST -al")
        .Reply("150 ok")
        .Reply("226 Transfer complete.")
        .Expect("QUIT")
        .Reply("221 Bye");
    lister.Start();
    AddSite("lister", lister.Port());
    ProcessResult ls = Cli({"ls", "lister"});
    EXPECT_TRUE(lister.Finish()) << lister.Report();
    // The 226 reply does not make the listing succeed: the data connection failed, so the exit
    // status is 2 and nothing goes to standard output.
    EXPECT_EQ(ls.exitCode, 2);
    EXPECT_EQ(ls.out, "") << "no listing at all rather than an empty one";
    EXPECT_NE(ls.err.find("sitekeep-cli: listing failed: Network error\n"), std::string::npos) << ls.err;

    // get: the data connection is reset half way; the file already there stays as it was.
    TempDir local;
    // Gives the download a file to replace, so the test can show the old contents survive a failed
    // transfer.
    ASSERT_TRUE(sitekeep::WriteFileAtomically(local.File("notes.txt"), "old\r\n", 0644));
    ScriptedFtpServer getter;
    getter.Logon("demo", "pw").Expect("TYPE I").Reply("200 ok").Passive().Expect("RETR notes.txt").Reply("150 ok");
    getter.SendData("new text, cut", 0, std::chrono::milliseconds(0), ScriptedFtpServer::DataEnd::Reset);
    getter.Reply("226 Transfer complete.").Expect("QUIT").Reply("221 Bye");
    getter.Start();
    AddSite("getter", getter.Port());
    ProcessResult get = Cli({"get", "getter", "notes.txt", local.Path()});
    EXPECT_TRUE(getter.Finish()) << getter.Report();
    EXPECT_EQ(get.exitCode, 2);
    EXPECT_NE(get.err.find("sitekeep-cli: notes.txt: Network error\n"), std::string::npos) << get.err;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(local.File("notes.txt"), bytes));
    EXPECT_EQ(bytes, "old\r\n");
    // Exactly one entry in the directory means the cut transfer left no partial or extra file
    // beside notes.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.Path()), {}), 1);
}

TEST_F(CliTest, MaxTimeBoundsEveryCommandThatTalksToAServer)
{
    // Each server answers the logon and then trickles a reply a byte at a time: no single wait
    // reaches --timeout, so only --max-time can end the command.
    std::string trickle;
    // The trickled text is 10 × 12 + 90 × 13 + 100 × 14 = 2690 bytes. At one byte per 20 ms that
    // is about 54 s, far past --max-time 1 and the 10 s limit checked below.
    for (int i = 0; i < 200; ++i)
        trickle += "200-line " + std::to_string(i) + "\r\n";
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"run", {"run", "--timeout", "30", "--max-time", "1", "slow", "WHO"}},
        {"play", {"play", "--max-time", "1", "--timeout", "30", "--site", "slow", "--site", "slow", "WHO"}},
        {"ls", {"ls", "--timeout", "30", "--max-time", "1", "slow", "/pub"}},
        {"get", {"get", "--timeout", "30", "--max-time", "1", "slow", "f.txt", m_config.Path()}},
        {"users", {"users", "--timeout", "30", "--max-time", "1", "slow"}},
        {"user", {"user", "--max-time", "1", "--timeout", "30", "slow", "bob"}},
        {"set-user", {"set-user", "--timeout", "30", "--max-time", "1", "slow", "bob", "ratio=3"}},
        {"groups", {"groups", "--timeout", "30", "--max-time", "1", "slow"}},
        {"who", {"who", "--timeout", "30", "--max-time", "1", "--format", "json", "slow"}},
        {"stats", {"stats", "--timeout", "30", "--max-time", "1", "slow", "DAYUP"}},
        {"group-credits", {"group-credits", "--timeout", "30", "--max-time", "1", "slow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server;
        // ExpectAny accepts whatever first command each subcommand sends after logon, so one
        // script serves every case.
        server.Logon("demo", "pw").ExpectAny().Send(trickle, 1, std::chrono::milliseconds(20));
        server.Start();
        const std::string id = AddSite("slow", server.Port());
        const auto start = std::chrono::steady_clock::now();
        ProcessResult r = Cli(c.args);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("out of time: the command took longer than --max-time 1 s\n"), std::string::npos) << r.err;
        // Removing the site by id lets the next case add "slow" again on its own server.
        EXPECT_EQ(Cli({"remove-site", "#" + id}).exitCode, 0);
    }
}

// forkpty gives the child a terminal instead of a pipe, so add-site asks for the password itself,
// with echo turned off.
TEST_F(CliTest, OnATerminalThePasswordIsAskedForAndNotEchoed)
{
    std::vector<std::string> args = {SITEKEEP_CLI_PATH, "--config-dir", m_config.Path(), "add-site", "--name", "tty",
                                     "--host",          "127.0.0.1",    "--port",        "21",       "--user", "demo",
                                     "--daemon",        "glFTPD"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // The child runs the CLI on the pty's slave side; the parent reads and writes through the
    // master descriptor, terminal. If execv fails, the child exits with 127.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // What the terminal shows, until it shows want or the program closes it.
    std::string shown;
    // Polls every 100 ms for at most 20 s. A read result of 0 or less, as when the child has
    // closed the terminal, ends the wait. An empty want waits until then or until the deadline.
    auto showUntil = [&](const std::string& want) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && (want.empty() || shown.find(want) == std::string::npos)) {
            pollfd p{terminal, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(terminal, buf, sizeof buf);
            if (n <= 0)
                return;
            shown.append(buf, static_cast<size_t>(n));
        }
    };
    showUntil("Password: ");
    ASSERT_NE(shown.find("Password: "), std::string::npos) << shown;
    // The newline ends the password line the CLI is waiting for.
    ASSERT_EQ(::write(terminal, "s3cret\n", 7), 7);
    showUntil("");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    // The pty would echo typed text back through the master if ECHO were on, so its absence shows
    // echo was off while the password was read.
    EXPECT_EQ(shown.find("s3cret"), std::string::npos) << "the typed password was echoed: " << shown;
    termios after{};
    // The terminal settings are read after the child exits, to show it turned echo back on.
    ASSERT_EQ(::tcgetattr(terminal, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the echo was not turned back on";
    ::close(terminal);
    // The password typed on the terminal is the one stored for site 0.
    EXPECT_EQ(SiteStore(m_config.Path()).GetSiteById(0).passw, "s3cret");
}

// Twenty add-site processes write the same store at once. Each one's standard input is a pipe and
// its standard output goes to a file of its own, so every printed id can be checked.
TEST_F(CliTest, TwentyAddSitesAtOnceKeepEverySite)
{
    constexpr int kCount = 20;
    TempDir outputs;
    std::vector<std::pair<pid_t, int>> children; // each child and the pipe to its standard input
    for (int i = 0; i < kCount; ++i) {
        std::vector<std::string> args = {
            SITEKEEP_CLI_PATH, "--config-dir", m_config.Path(), "add-site", "--name", "site " + std::to_string(i),
            "--host",          "127.0.0.1",    "--port",        "21",       "--user", "demo",
            "--daemon",        "glFTPD"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = outputs.File(std::to_string(i));
        int in[2];
        ASSERT_EQ(::pipe(in), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child gets the pipe's read end as standard input and the output file as standard
            // output. It closes its copy of the write end, so end of input arrives once the parent
            // closes its copy.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in[0], 0);
            ::dup2(fd, 1);
            ::close(in[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        // The parent keeps only the write end for each child, to send that child's password later.
        children.emplace_back(child, in[1]);
    }
    // Each waits for its password, so all twenty are under way before the first one writes.
    for (auto& [child, input] : children) {
        // Writing the password line and then closing the pipe lets each child finish at roughly
        // the same moment.
        EXPECT_EQ(::write(input, "pw\n", 3), 3);
        ::close(input);
    }
    for (auto& [child, input] : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string bytes = SitesFile();
    // Parsing and formatting again must give back the same bytes: all twenty entries are present
    // and the file is whole, with no mix of two writes.
    const std::vector<SiteEntry> sites = ParseSiteFile(bytes, kDefaultPasswordKey);
    ASSERT_EQ(sites.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(FormatSiteFile(sites, kDefaultPasswordKey), bytes) << "the file is whole";
    std::set<int32_t> ids;
    for (const SiteEntry& site : sites) {
        ids.insert(site.id);
        // The id each process printed is the one its site has.
        std::string printed;
        // site.name.substr(5) strips "site ", leaving the child's index and so the name of its
        // output file.
        ASSERT_TRUE(ReadWholeFile(outputs.File(site.name.substr(5)), printed)) << site.name;
        EXPECT_EQ(printed, std::to_string(site.id) + "\n") << site.name;
        EXPECT_EQ(site.passw, "pw");
    }
    // Twenty distinct ids: no two processes were given the same id.
    EXPECT_EQ(ids.size(), static_cast<size_t>(kCount));
}
