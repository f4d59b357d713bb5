#include "keyring/KeyringSession.h"
#include "secrets/Keyring.h"
#include "secrets/PasswordMove.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "support/CliSiteTest.h"

#include <gtest/gtest.h>

using namespace sitekeep::secrets;
using namespace sitekeep::test;

namespace {

class CliKeyring : public CliSiteTest
{
protected:
    void KeepPasswordsInKeyring(bool on)
    {
        AppSettings settings;
        settings.programDirectory = m_config.Path();
        settings.LoadSettings();
        settings.keyring = on;
        ASSERT_TRUE(settings.SaveSettings());
    }

    // sitekeep-cli as from an SSH session or a bare server: no session bus to find a keyring on.
    ProcessResult CliWithoutSessionBus(std::vector<std::string> args, const std::string& input = {})
    {
        args.insert(args.begin(), {"/usr/bin/env", "-u", "DBUS_SESSION_BUS_ADDRESS", SITEKEEP_CLI_PATH, "--config-dir",
                                   m_config.Path()});
        return RunProcess(args, input);
    }

    size_t Logons(const SimulatorProcess& sim)
    {
        size_t count = 0;
        for (const std::string& line : sim.Recorded())
            count += line.rfind("USER ", 0) == 0 || line.rfind("PASS", 0) == 0;
        return count;
    }
};

} // namespace

TEST_F(CliKeyring, ReadsPasswordsMovedThereAndWritesNewOnes)
{
    SimulatorProcess sim;
    ASSERT_NE(sim.Port(), 0);

    // A site stored before the setting was turned on, then moved as the desktop program moves it.
    AddSite("moved", sim.Port());
    {
        SiteStore store(m_config.Path());
        const MoveReport report = PasswordMove(store, Keyring(std::chrono::seconds(20))).IntoKeyring();
        ASSERT_TRUE(report.Complete()) << report.Summary();
    }
    KeepPasswordsInKeyring(true);
    // With the setting on, add-site puts the password straight into the keyring.
    AddSite("added", sim.Port());
    SiteStore store(m_config.Path());
    ASSERT_EQ(store.GetSiteCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const SiteEntry site = store.GetSiteByIndex(i);
        EXPECT_EQ(site.passw, "") << site.name;
        const std::optional<KeyringPlace> place = KeyringPlace::Parse(site.keyring);
        ASSERT_TRUE(place) << site.name;
        EXPECT_EQ(place->name, "Sitekeep: " + site.name + " (demo@127.0.0.1:" + std::to_string(sim.Port()) + ")");
    }

    // Both log on with the password from the keyring: the simulator takes only demo's.
    for (const char* name : {"moved", "added"}) {
        const ProcessResult run = Cli({"run", "--timeout", "20", name, "WHO"});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    }
    const ProcessResult play = Cli({"play", "--timeout", "20", "--site", "moved", "--site", "added", "WHO"});
    EXPECT_EQ(play.exitCode, 0) << play.err;

    // remove-site takes the site's entry out of the keyring too.
    const KeyringPlace added = *KeyringPlace::Parse(store.GetSiteByIndex(1).keyring);
    ASSERT_TRUE(KeyringSession::Look(added));
    EXPECT_EQ(Cli({"remove-site", "added"}).exitCode, 0);
    EXPECT_FALSE(KeyringSession::Look(added));
}

TEST_F(CliKeyring, NoKeyringServiceStopsBeforeTheServerWithOneLine)
{
    SimulatorProcess sim;
    ASSERT_NE(sim.Port(), 0);
    AddSite("kept", sim.Port());
    {
        SiteStore store(m_config.Path());
        ASSERT_TRUE(PasswordMove(store, Keyring(std::chrono::seconds(20))).IntoKeyring().Complete());
    }
    KeepPasswordsInKeyring(true);

    const size_t logons = Logons(sim);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"run", "kept", "WHO"}, {"ls", "kept"}, {"who", "kept"}}) {
        const ProcessResult r = CliWithoutSessionBus(command);
        EXPECT_EQ(r.exitCode, 2) << command[0] << ": " << r.err;
        const std::vector<std::string> lines = CompleteLines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find("site \"kept\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("no keyring service"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("turn off \"Keep site passwords in the desktop keyring\""), std::string::npos)
            << lines[0];
    }
    EXPECT_EQ(Logons(sim), logons) << "a logon was tried without the password";

    // A new site is not stored at all rather than stored without its password.
    const ProcessResult add = CliWithoutSessionBus(
        {"add-site", "--name", "new", "--host", "127.0.0.1", "--port", "21", "--user", "demo", "--daemon", "glFTPD"},
        "demo\n");
    EXPECT_EQ(add.exitCode, 2) << add.err;
    EXPECT_NE(add.err.find("site \"new\" was not stored"), std::string::npos) << add.err;
    EXPECT_EQ(SiteStore(m_config.Path()).GetSiteCount(), 1);
}
