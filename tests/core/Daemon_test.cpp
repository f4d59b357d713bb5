/*
 * Checks that each daemon's display name and numeric code convert both ways, that NotConnected has
 * an empty name and code 100, and that any other text or code maps back to NotConnected.
 */
#include "daemons/Daemon.h"

#include <gtest/gtest.h>

using namespace sitekeep;

TEST(Daemon, NamesAndCodesBothWays)
{
    const std::tuple<Daemon, const char*, int> table[] = {
        {Daemon::GlFtpd, "glFTPD", 101},
        {Daemon::RaidenFtpd, "RaidenFTPD", 102},
        {Daemon::IoFtpd, "IOFTPD", 103},
        {Daemon::G6, "G6", 104},
    };
    for (const auto& [daemon, name, code] : table) {
        EXPECT_EQ(DaemonName(daemon), name);
        EXPECT_EQ(DaemonFromName(name), daemon) << name;
        EXPECT_EQ(DaemonCode(daemon), code);
        EXPECT_EQ(DaemonFromCode(code), daemon) << code;
    }
    EXPECT_EQ(DaemonName(Daemon::NotConnected), "");
    EXPECT_EQ(DaemonCode(Daemon::NotConnected), 100);
}

TEST(Daemon, OtherTextsAndCodesNameNoDaemon)
{
    // The comparison is exact, as the logon makes it.
    for (const char* text : {"glftpd", "G6 ", " G6", "IOFTPD\r", "", "NotConnected"})
        EXPECT_EQ(DaemonFromName(text), Daemon::NotConnected) << '"' << text << '"';
    // Code 100 belongs to NotConnected, and decoding it still gives NotConnected. Codes 99 and 105
    // fall just outside the table, and a negated valid code is not matched either.
    for (int code : {0, 99, 100, 105, -101})
        EXPECT_EQ(DaemonFromCode(code), Daemon::NotConnected) << code;
}
