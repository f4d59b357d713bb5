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

// The keyring refuses a write in the middle of a move (it is locked between two sites, and its unlock
// prompt cannot show): the site moved before stays moved, the others keep their passwords in the file,
// and the report names them. In a test of its own, since it leaves this session's keyring replaced.
TEST(PasswordMove, AWriteRefusedHalfwayLosesNothing)
{
    TempDir dir;
    SiteStore store(dir.Path());
    for (const char* name : {"first", "second", "third"})
        ASSERT_TRUE(store.AddSite(KeyringSession::Site(name, std::string("pw-") + name)));
    ASSERT_TRUE(store.AddQuickSite(KeyringSession::Site("127.0.0.1", "pw-quick")));

    PasswordMove move(store, Keyring(std::chrono::seconds(20)));
    int asked = 0;
    const MoveReport report = move.IntoKeyring([&](int done, int, const std::string&) {
        ++asked;
        if (done == 1) {
            EXPECT_TRUE(KeyringSession::Lock());
        }
        return true;
    });
    EXPECT_EQ(asked, 4) << "every site is accounted for";
    EXPECT_EQ(report.moved, 1);
    ASSERT_EQ(report.failed.size(), 3u) << report.Summary();
    EXPECT_EQ(report.failed[0].site, "second");
    EXPECT_EQ(report.failed[1].site, "third");
    EXPECT_EQ(report.failed[2].site, "127.0.0.1");
    for (const auto& failure : report.failed)
        EXPECT_NE(failure.reason.find("stayed locked"), std::string::npos) << failure.reason;
    const std::string summary = report.Summary();
    EXPECT_NE(summary.find("1 site password moved; 3 stayed where they were: \"second\""), std::string::npos)
        << summary;

    // Every password is still readable where it is.
    SiteStore reread(dir.Path());
    EXPECT_EQ(reread.GetSiteById(0).passw, "");
    for (int32_t id : {1, 2}) {
        EXPECT_EQ(reread.GetSiteById(id).keyring, "");
        EXPECT_EQ(reread.GetSiteById(id).passw, "pw-" + reread.GetSiteById(id).name);
    }
    EXPECT_EQ(reread.GetQuickSiteByIndex(0).passw, "pw-quick");
    // While the keyring stays locked (its prompt cancelled) a logon gets no password, and is told why.
    const ResolvedPassword locked = PasswordResolver(Keyring(std::chrono::seconds(20))).Resolve(reread.GetSiteById(0));
    EXPECT_FALSE(locked.password);
    EXPECT_EQ(locked.status, KeyringStatus::Locked);
    EXPECT_NE(locked.message.find("unlock the keyring and connect again"), std::string::npos) << locked.message;

    ASSERT_TRUE(KeyringSession::Unlock());
    const std::optional<KeyringPlace> first = KeyringPlace::Parse(reread.GetSiteById(0).keyring);
    ASSERT_TRUE(first);
    const auto seen = KeyringSession::Look(*first);
    ASSERT_TRUE(seen) << "the first site's password is not in the keyring";
    EXPECT_EQ(seen->secret, "pw-first");
}
