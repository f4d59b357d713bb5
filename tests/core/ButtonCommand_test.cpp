/*
 * Exercises ButtonCommand, which expands a button's command template and hands each resulting line
 * to a send callback. The fixture gives the command three callbacks: a prompt function that
 * records each title and prompt and takes the next scripted answer, a sender that collects lines,
 * and an error sink. The tests cover placeholders filled from ButtonContext, %P prompts with
 * titles and fallback prompts, "@name" command files read from the temporary directory, and the
 * depth bound that stops files that include themselves. Run returns the growing m_sent, so tests
 * clear it between runs.
 */
#include "commands/ButtonCommand.h"
#include "commands/CommandTemplate.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

using sitekeep::test::TempDir;

namespace {

struct PromptCall
{
    std::string title;
    std::string prompt;
    bool operator==(const PromptCall&) const = default;
};

// Runs templates with scripted prompt answers and records what would be sent.
class ButtonCommandTest : public ::testing::Test
{
protected:
    // A new ButtonCommand is built on every call, so only fixture members carry over between runs.
    // Stopped() is copied into m_stopped because the command is gone once Run returns.
    std::vector<std::string> Run(const std::string& commandTemplate)
    {
        ButtonCommand command(
            m_dir.Path(), m_context,
            [this](const std::string& title, const std::string& prompt) {
                m_prompts.push_back({title, prompt});
                // When the script has no answers left, the answer stays nullopt, so every later
                // prompt counts as cancelled. The all-cancelled case depends on this.
                std::optional<std::string> answer;
                if (!m_answers.empty()) {
                    answer = m_answers.front();
                    m_answers.pop_front();
                }
                return answer;
            },
            [this](const std::string& text) { m_sent.push_back(text); },
            [this](const std::string& line) { m_errors.push_back(line); });
        command.Run(commandTemplate);
        m_stopped = command.Stopped();
        return m_sent;
    }

    void WriteFile(const std::string& name, const std::string& content)
    {
        // Binary mode writes "\r\n" exactly as given, so the command file tests really contain CR
        // bytes. The expected output "SITE WHO" shows that the reader drops them.
        std::ofstream(m_dir.File(name), std::ios::binary) << content;
    }

    TempDir m_dir;
    ButtonContext m_context;
    std::deque<std::optional<std::string>> m_answers; // nullopt: Cancel
    std::vector<PromptCall> m_prompts;
    std::vector<std::string> m_sent;
    std::vector<std::string> m_errors;
    bool m_stopped = false;
};

using Strings = std::vector<std::string>;

TEST_F(ButtonCommandTest, PlaceholdersExpandInOrderWithLowerCaseForms)
{
    // The positional fill sets commandLine, browserName and user first (these names are used later
    // in this file), followed by the values that %MU and %G expand to.
    m_context = {"bob 3", "Some.Release-GRP", "alice", "carol", "staff"};
    struct Case
    {
        const char* in;
        const char* out;
    };
    // %1T and %2T take words one and two of "bob 3", and %3T to %5T find no word and become empty.
    // In "%%U%", a '%' that starts no known placeholder stays literal, so the result is "%alice%".
    const Case cases[] = {
        {"SITE CHANGE %1T ratio %2T", "SITE CHANGE bob ratio 3"},
        {"SITE CHANGE %1t ratio %2t", "SITE CHANGE bob ratio 3"},
        {"[%3T][%4t][%5T]", "[][][]"},
        {"SITE %T", "SITE bob 3"},
        {"SITE NUKE %b 2 lame", "SITE NUKE Some.Release-GRP 2 lame"},
        {"%U %u %MU %mu %G %g", "alice alice carol carol staff staff"},
        {"%%U%", "%alice%"},
    };
    for (const Case& c : cases) {
        m_sent.clear();
        EXPECT_EQ(Run(c.in), Strings{c.out}) << c.in;
    }
}

TEST_F(ButtonCommandTest, EmptyCommandLineLeavesWordPlacesEmptyAndKeepsTheSpaces)
{
    m_context.commandLine = "";
    // No words means each %nT becomes empty while the blanks around it stay, which leaves two
    // blanks after CHANGE and one at the end.
    EXPECT_EQ(Run("SITE CHANGE %1T ratio %2T"), Strings{"SITE CHANGE  ratio "});
    m_sent.clear();
    // Words are split at every single blank, so two blanks give an empty word.
    m_context.commandLine = "a  c";
    // "a  c" splits into "a", "" and "c", so %2T is empty and %3T is "c".
    EXPECT_EQ(Run("%1T|%2T|%3T"), Strings{"a||c"});
}

TEST_F(ButtonCommandTest, PromptWithTitleAndAlternatives)
{
    // Braces give the dialog title, and each angle-bracket group is one prompt, tried in turn
    // after a Cancel. The second %P has no braces, so it is asked with an empty title.
    const std::string templ = "SITE ADDUSER %P{New user}<name><second try> %P<password>";

    // OK on the first prompt drops the unused alternative.
    m_answers = {std::string("joe"), std::string("secret")};
    EXPECT_EQ(Run(templ), Strings{"SITE ADDUSER joe secret"});
    EXPECT_EQ(m_prompts, (std::vector<PromptCall>{{"New user", "name"}, {"", "password"}}));

    // Cancel moves to the alternative prompt with the same title; three questions in all.
    m_sent.clear();
    m_prompts.clear();
    // The first nullopt cancels "name". The next question uses "second try" under the same "New
    // user" title, and "joe" answers it.
    m_answers = {std::nullopt, std::string("joe"), std::string("pw")};
    EXPECT_EQ(Run(templ), Strings{"SITE ADDUSER joe pw"});
    EXPECT_EQ(m_prompts, (std::vector<PromptCall>{{"New user", "name"}, {"New user", "second try"}, {"", "password"}}));

    // Every prompt cancelled: the places stay empty and the command still goes out.
    m_sent.clear();
    m_prompts.clear();
    m_answers = {};
    // With no answers at all, the three questions (name, second try, password) are all cancelled,
    // and the two places leave two blanks.
    EXPECT_EQ(Run(templ), Strings{"SITE ADDUSER  "});
    EXPECT_EQ(m_prompts.size(), 3u);
}

TEST_F(ButtonCommandTest, PromptForms)
{
    struct Case
    {
        const char* in;
        const char* answer;
        PromptCall asked;
        const char* out;
    };
    // A bare %p asks with an empty title and prompt. Empty braces fall back to the title "Site
    // Command". An answer of "%P" given twice comes out as "%P %P", so answers are not expanded
    // again.
    const Case cases[] = {
        {"SITE WHO %p", "x", {"", ""}, "SITE WHO x"},
        {"A%P{}B", "x", {"Site Command", ""}, "AxB"},
        {"%P<only prompt>!", "y", {"", "only prompt"}, "y!"},
        // The answer is not searched again for "%P".
        {"%P %P", "%P", {"", ""}, "%P %P"},
    };
    for (const Case& c : cases) {
        m_sent.clear();
        m_prompts.clear();
        // Two answers are queued because the last case asks twice; the other cases leave the
        // second answer unused.
        m_answers = {std::string(c.answer), std::string(c.answer)};
        EXPECT_EQ(Run(c.in), Strings{c.out}) << c.in;
        ASSERT_FALSE(m_prompts.empty());
        EXPECT_EQ(m_prompts.front(), c.asked) << c.in;
    }
}

TEST_F(ButtonCommandTest, CommandFileRunsUpToFeof)
{
    WriteFile("weekly", "SITE WHO\r\nfeof\r\nSITE NEVER\r\n");
    // Lines after the "feof" line are never sent.
    EXPECT_EQ(Run("@weekly"), Strings{"SITE WHO"});

    // File lines are templates themselves; the text around the reference goes out after them.
    m_sent.clear();
    m_context.commandLine = "bob";
    WriteFile("user", "SITE USER %T\nSITE GINFO %P{Group}\n");
    m_answers = {std::string("staff")};
    // The file's lines go out first, each expanded in turn (%T from the command line, %P asked).
    // Then the rest of the template follows with the reference removed and its leading blank kept.
    EXPECT_EQ(Run("SITE SWHO @user"), (Strings{"SITE USER bob", "SITE GINFO staff", "SITE SWHO "}));
}

TEST_F(ButtonCommandTest, MissingCommandFileIsSkippedAndLaterReferencesStay)
{
    WriteFile("there", "SITE A\n");
    // The missing reference becomes empty, which leaves two blanks. "@there" after it is sent as
    // literal text and is not run.
    EXPECT_EQ(Run("SITE X @missing @there"), Strings{"SITE X  @there"});
    // The pane says which file was looked for where.
    ASSERT_EQ(m_errors.size(), 1u);
    // The error line names the reference, the full path that was tried, and the reason.
    EXPECT_EQ(m_errors[0], "Command file \"missing\" not run: " + m_dir.File("missing") + " (no such file)");
    m_errors.clear();
    m_sent.clear();
    // Two references with nothing around them leave no command.
    WriteFile("other", "SITE B\n");
    // Both files run in order, and since no text is left over, nothing else is sent.
    EXPECT_EQ(Run("@there @other"), (Strings{"SITE A", "SITE B"}));
}

TEST_F(ButtonCommandTest, SelfIncludingFileStopsAtTheDepthBound)
{
    WriteFile("loop", "SITE TICK\n@loop\n@loop\nSITE AFTER\n");
    WriteFile("a", "@b\n");
    WriteFile("b", "@a\n");

    // Each level sends "SITE TICK" and then descends at its first "@loop". At the bound the whole
    // run stops, so exactly kMaxFileDepth ticks go out, with no "SITE AFTER" and no "tail", and a
    // single error names the file.
    EXPECT_EQ(Run("@loop tail"), Strings(ButtonCommand::kMaxFileDepth, "SITE TICK"));
    EXPECT_TRUE(m_stopped);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("loop"), std::string::npos);

    m_sent.clear();
    m_errors.clear();
    // Two files that include each other send nothing, yet they still stop the run and report one
    // error.
    EXPECT_EQ(Run("@a"), Strings{});
    EXPECT_TRUE(m_stopped);
    EXPECT_EQ(m_errors.size(), 1u);

    // Sixteen levels are allowed.
    for (int i = 1; i < ButtonCommand::kMaxFileDepth; ++i)
        WriteFile("level" + std::to_string(i), "@level" + std::to_string(i + 1) + "\n");
    WriteFile("level" + std::to_string(ButtonCommand::kMaxFileDepth), "SITE DEEP\n");
    m_sent.clear();
    m_errors.clear();
    // A chain of exactly kMaxFileDepth files reaches its last line with no stop and no error, so
    // that depth is within the bound.
    EXPECT_EQ(Run("@level1"), Strings{"SITE DEEP"});
    EXPECT_FALSE(m_stopped);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ButtonCommandTest, ServerNamesAreNeverCommandFilesOrPrompts)
{
    WriteFile("sites", "V060\nsecret line\n");
    m_context.browserName = "@sites";
    m_context.user = "%P{x}";
    m_context.commandLine = "@sites";
    // Context values are inserted as they are: "@sites" and "%P{x}" are neither run as a file nor
    // asked as a prompt, even though a file named "sites" exists.
    EXPECT_EQ(Run("SITE NUKE %B %U"), Strings{"SITE NUKE @sites %P{x}"});
    EXPECT_TRUE(m_prompts.empty());
    // Text the operator typed is part of the template, as the command line always was.
    m_sent.clear();
    // When %T is the whole template, the command line "@sites" becomes template text, so the file
    // runs and both of its lines are sent.
    EXPECT_EQ(Run("%T"), (Strings{"V060", "secret line"}));
}

} // namespace
