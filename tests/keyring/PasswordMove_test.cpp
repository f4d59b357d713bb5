/*
 * Keyring integration tests that move stored site passwords from the site files to the Secret
 * Service and back. Each step is checked from three sides: the files as a new SiteStore rereads
 * them, the entry as secret-tool sees it through KeyringSession::Look, and what PasswordResolver
 * hands a logon. All tests share one Keyring with a 20-second timeout. PlaceOf turns a site's
 * keyring field into the place those checks need.
 */
#include "keyring/KeyringSession.h"
#include "secrets/Keyring.h"
#include "secrets/PasswordMove.h"
#include "secrets/PasswordResolver.h"
#include "store/SiteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace sitekeep::secrets;
using sitekeep::test::KeyringSession;
using sitekeep::test::TempDir;

namespace {

const Keyring kKeyring(std::chrono::seconds(20));

// Uses EXPECT rather than ASSERT. A site without a parsable place therefore marks the test failed
// but still yields an empty KeyringPlace, and the remaining checks run.
KeyringPlace PlaceOf(const SiteEntry& site)
{
    std::optional<KeyringPlace> place = KeyringPlace::Parse(site.keyring);
    EXPECT_TRUE(place) << "no keyring place: '" << site.keyring << "'";
    return place.value_or(KeyringPlace{});
}

} // namespace

TEST(PasswordMove, BothWaysEveryPasswordStaysReadable)
{
    TempDir dir;
    SiteStore store(dir.Path());
    const std::string raw("pw\xE9\xFF"); // bytes that are no UTF-8 go as they are
    ASSERT_TRUE(store.AddSite(KeyringSession::Site("alpha", "pw-alpha", "ann", "2121")));
    ASSERT_TRUE(store.AddSite(KeyringSession::Site("b\xE9ta", raw)));
    // A site with an empty password is not counted. The progress total is 3 for four sites, and
    // this site's keyring field stays empty.
    ASSERT_TRUE(store.AddSite(KeyringSession::Site("open", ""))); // nothing to keep anywhere
    ASSERT_TRUE(store.AddQuickSite(KeyringSession::Site("127.0.0.1", "pw-quick")));

    PasswordMove move(store, kKeyring);
    std::vector<std::string> steps;
    // The callback gets the count done before each site, so the steps run 0/3, 1/3, 2/3 and never
    // reach 3/3. Returning true lets the move go on.
    MoveReport in = move.IntoKeyring([&](int done, int total, const std::string& site) {
        steps.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + site);
        return true;
    });
    EXPECT_TRUE(in.Complete()) << in.Summary();
    EXPECT_EQ(in.moved, 3);
    EXPECT_EQ(steps, (std::vector<std::string>{"0/3 alpha", "1/3 b\xE9ta", "2/3 127.0.0.1"}));

    // The files keep no password, only where it is; the keyring's manager shows which site it is.
    SiteStore reread(dir.Path());
    // A fresh store reads the saved files, so these checks see what was written to disk.
    const SiteEntry alpha = reread.GetSiteById(0);
    EXPECT_EQ(alpha.passw, "");
    EXPECT_EQ(PlaceOf(alpha).name, "Sitekeep: alpha (ann@127.0.0.1:2121)");
    const auto seen = KeyringSession::Look(PlaceOf(alpha));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->label, "Sitekeep: alpha (ann@127.0.0.1:2121)");
    EXPECT_EQ(seen->secret, "pw-alpha");
    EXPECT_EQ(reread.GetSiteById(2).keyring, "");
    EXPECT_EQ(reread.GetQuickSiteByIndex(0).passw, "");

    const PasswordResolver resolver(kKeyring);
    // Every kind of site must resolve. Keyring entries give their secret, the non-UTF-8 bytes come
    // back unchanged, and the empty password gives an empty string rather than no password.
    const std::vector<std::pair<SiteEntry, std::string>> expected = {{alpha, "pw-alpha"},
                                                                     {reread.GetSiteById(1), raw},
                                                                     {reread.GetSiteById(2), ""},
                                                                     {reread.GetQuickSiteByIndex(0), "pw-quick"}};
    for (const auto& [site, password] : expected) {
        const ResolvedPassword resolved = resolver.Resolve(site);
        ASSERT_TRUE(resolved.password) << site.name << ": " << resolved.message;
        EXPECT_EQ(*resolved.password, password) << site.name;
    }

    // A site renamed while its password is in the keyring gets an entry under its new name; the old
    // one goes.
    SiteEntry renamed = alpha;
    renamed.name = "alpha two";
    ASSERT_TRUE(reread.UpdateSite(renamed));
    in = move.IntoKeyring();
    EXPECT_TRUE(in.Complete()) << in.Summary();
    EXPECT_EQ(in.moved, 1);
    // Reload picks up the keyring field that the move wrote to the files.
    reread.Reload();
    EXPECT_EQ(PlaceOf(reread.GetSiteById(0)).name, "Sitekeep: alpha two (ann@127.0.0.1:2121)");
    EXPECT_FALSE(KeyringSession::Look(PlaceOf(alpha))) << "the entry under the old name stayed";
    EXPECT_EQ(resolver.Resolve(reread.GetSiteById(0)).password, "pw-alpha");

    // Back to the files. An entry removed behind the program's back keeps its site pointing at the
    // keyring, and the report names it; the others move.
    const KeyringPlace beta = PlaceOf(reread.GetSiteById(1));
    ASSERT_TRUE(kKeyring.Remove(beta).Ok());
    // Taken before moving out, since afterwards the quick site's field no longer names its place.
    const KeyringPlace quick = PlaceOf(reread.GetQuickSiteByIndex(0));
    const MoveReport out = move.OutOfKeyring();
    // alpha and the quick site move back. beta fails, and the empty-password site is not counted.
    EXPECT_EQ(out.moved, 2);
    ASSERT_EQ(out.failed.size(), 1u) << out.Summary();
    EXPECT_EQ(out.failed[0].site, "b\xE9ta");
    EXPECT_NE(out.Summary().find("\"b\xE9ta\" (the keyring has no such entry)"), std::string::npos) << out.Summary();

    SiteStore after(dir.Path());
    EXPECT_EQ(after.GetSiteById(0).passw, "pw-alpha");
    EXPECT_EQ(after.GetSiteById(0).keyring, "");
    EXPECT_EQ(after.GetQuickSiteByIndex(0).passw, "pw-quick");
    EXPECT_EQ(after.GetSiteById(1).keyring, beta.Text());
    // NotFound shows that the entry was removed once its password was back in the file. The
    // streamed text is only the failure message.
    EXPECT_EQ(kKeyring.Read(quick).status, KeyringStatus::NotFound) << "the copy in the keyring stayed";
}

TEST(PasswordResolver, SaysWhichSiteAndWhatToDoInsteadOfAnEmptyPassword)
{
    SiteEntry site = KeyringSession::Site("gone", "");
    // The field names the place this site would have, but nothing was stored there, so the
    // resolver must report NotFound.
    site.keyring = KeyringPlace::ForSite(site).Text(); // never written
    const ResolvedPassword missing = PasswordResolver(kKeyring).Resolve(site);
    EXPECT_FALSE(missing.password);
    EXPECT_EQ(missing.status, KeyringStatus::NotFound);
    EXPECT_NE(missing.message.find("site \"gone\""), std::string::npos) << missing.message;
    EXPECT_NE(missing.message.find("site manager"), std::string::npos) << missing.message;
    // The message must fit on a single line.
    EXPECT_EQ(missing.message.find('\n'), std::string::npos);

    // A keyring field of this form also yields no password.
    site.keyring = "no-space";
    EXPECT_FALSE(PasswordResolver(kKeyring).Resolve(site).password);
}
