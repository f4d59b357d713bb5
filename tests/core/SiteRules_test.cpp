/*
 * Tests the rules behind the site forms. DaemonChoices comes in two orders, and FindDaemonChoice
 * looks a daemon up by case-insensitive prefix. SiteFieldsDiffer tells which edits count as a
 * change to a stored site, and QuickConnectAddsHistory tells when a quick connection earns a new
 * history entry. IsValidSiteName decides which site names are accepted. Each edit starts from the
 * fixed glFTPD site that Site builds.
 */
#include "store/SiteRules.h"

#include <gtest/gtest.h>

namespace {

// Every form field is set to a known value, so each edit below moves exactly one field away from
// it.
SiteEntry Site()
{
    SiteEntry s;
    s.id = 3;
    s.aidle = 1;
    s.passive = 0;
    s.name = "Home";
    s.ip = "127.0.0.1";
    s.port = "2121";
    s.user = "demo";
    s.passw = "demo";
    s.ftpd = "glFTPD";
    s.defPath = "/site";
    return s;
}

TEST(SiteRules, DaemonChoiceOrders)
{
    EXPECT_EQ(DaemonChoices(false), (std::vector<std::string>{"glFTPD", "RaidenFTPD", "G6", "IOFTPD"}));
    // With true the list is in case-insensitive alphabetical order, and the indices in the next
    // test refer to that order.
    EXPECT_EQ(DaemonChoices(true), (std::vector<std::string>{"G6", "glFTPD", "IOFTPD", "RaidenFTPD"}));
}

TEST(SiteRules, FindDaemonChoiceByPrefixIgnoringCase)
{
    const auto sorted = DaemonChoices(true);
    // The result is an index into the list given, or -1 when no choice begins with the text; an
    // empty text finds nothing, and so does a text longer than any choice that begins the same
    // way.
    EXPECT_EQ(FindDaemonChoice(sorted, "glFTPD"), 1);
    EXPECT_EQ(FindDaemonChoice(sorted, "ioftpd"), 2);
    EXPECT_EQ(FindDaemonChoice(sorted, "Raiden"), 3);
    EXPECT_EQ(FindDaemonChoice(sorted, "G"), 0); // the first that begins with it
    EXPECT_EQ(FindDaemonChoice(sorted, "pure-ftpd"), -1);
    EXPECT_EQ(FindDaemonChoice(sorted, ""), -1);
    EXPECT_EQ(FindDaemonChoice(sorted, "glFTPD2"), -1);
}

TEST(SiteRules, EveryEditedFieldCountsAsAChange)
{
    const SiteEntry stored = Site();
    EXPECT_FALSE(SiteFieldsDiffer(stored, stored));
    SiteEntry otherId = stored;
    otherId.id = 9; // the id is not a field of the form
    EXPECT_FALSE(SiteFieldsDiffer(stored, otherId));

    // One edit per field of the form, covering text fields, flags, the security mode and the
    // pipelining settings.
    const std::vector<void (*)(SiteEntry&)> edits = {
        [](SiteEntry& s) { s.name += "x"; },   [](SiteEntry& s) { s.ip += "x"; },
        [](SiteEntry& s) { s.port += "1"; },   [](SiteEntry& s) { s.user += "x"; },
        [](SiteEntry& s) { s.passw += "x"; },  [](SiteEntry& s) { s.ftpd = "G6"; },
        [](SiteEntry& s) { s.defPath = ""; },  [](SiteEntry& s) { s.aidle = 0; },
        [](SiteEntry& s) { s.passive = 1; },   [](SiteEntry& s) { s.security = sitekeep::Security::ExplicitTls; },
        [](SiteEntry& s) { s.pipelined = 0; }, [](SiteEntry& s) { s.pipelineWindow = 32; },
    };
    // Each copy of the stored site gets a single edit, so a field that SiteFieldsDiffer ignored
    // would fail on its own.
    for (size_t i = 0; i < edits.size(); ++i) {
        SiteEntry fields = stored;
        edits[i](fields);
        EXPECT_TRUE(SiteFieldsDiffer(stored, fields)) << "edit " << i;
    }
}

TEST(SiteRules, QuickConnectHistoryGrowsOnlyOnARealChange)
{
    const SiteEntry chosen = Site();
    // With no chosen site, any typed connection adds a history entry.
    EXPECT_TRUE(QuickConnectAddsHistory(nullptr, chosen));
    EXPECT_FALSE(QuickConnectAddsHistory(&chosen, chosen));

    SiteEntry passiveOnly = chosen;
    passiveOnly.passive = 1;
    passiveOnly.pipelined = 0;
    passiveOnly.name = "renamed";
    passiveOnly.defPath = "";
    // Passive mode, pipelining, the name and the default path all differ here, yet none of them
    // adds history.
    EXPECT_FALSE(QuickConnectAddsHistory(&chosen, passiveOnly));

    // Only the connection details changed below count: host, port, user, password, daemon, aidle
    // and security.
    for (auto edit : std::vector<void (*)(SiteEntry&)>{
             [](SiteEntry& s) { s.ip = "::1"; }, [](SiteEntry& s) { s.port = "21"; },
             [](SiteEntry& s) { s.user = "bob"; }, [](SiteEntry& s) { s.passw = "other"; },
             [](SiteEntry& s) { s.ftpd = "IOFTPD"; }, [](SiteEntry& s) { s.aidle = 0; },
             [](SiteEntry& s) { s.security = sitekeep::Security::ExplicitTls; }}) {
        SiteEntry typed = chosen;
        edit(typed);
        EXPECT_TRUE(QuickConnectAddsHistory(&chosen, typed));
    }
}

TEST(SiteRules, SiteNames)
{
    // A single space is refused while two spaces are accepted, so the check is not a test for
    // blank text.
    EXPECT_FALSE(IsValidSiteName(""));
    EXPECT_FALSE(IsValidSiteName(" "));
    EXPECT_TRUE(IsValidSiteName("  "));
    EXPECT_TRUE(IsValidSiteName("a"));
}

} // namespace
