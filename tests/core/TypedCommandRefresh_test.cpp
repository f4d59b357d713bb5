/*
 * Checks TypedCommandRefreshFor, which maps a typed command, the raw flag and the connected daemon
 * to a TypedCommandRefresh of seven flags and a daemon. Rules are matched in order and in any
 * letter case, and the first match wins. Raw commands and commands that match no rule give the
 * default-constructed value.
 */
#include "commands/TypedCommandRefresh.h"

#include <gtest/gtest.h>

namespace {

using sitekeep::Daemon;
constexpr Daemon kNone = Daemon::NotConnected;
constexpr Daemon kGl = Daemon::GlFtpd;
constexpr Daemon kRaiden = Daemon::RaidenFtpd;
constexpr Daemon kIo = Daemon::IoFtpd;
constexpr Daemon kG6 = Daemon::G6;

TEST(TypedCommandRefresh, RulesInOrder)
{
    struct Case
    {
        const char* text;
        bool raw;
        Daemon daemon;
        TypedCommandRefresh want;
    };
    const TypedCommandRefresh none{};
    const Case cases[] = {
        {"chgrp bob staff", false, kGl, {true, true, true, true, true, true, true, kGl}},
        {"SITE GRPDEL staff", false, kRaiden, {true, true, true, true, true, true, true, kRaiden}},
        // "gadduser" holds "adduser" but takes the first rule.
        {"GADDUSER staff bob pw", false, kIo, {true, true, true, true, true, true, true, kIo}},
        {"deluser bob", false, kG6, {true, true, true, true, false, true, true, kG6}},
        {"grpadd staff", false, kGl, {true, false, true, false, true, false, true, kGl}},
        {"grpadd staff", false, kRaiden, {true, false, true, false, false, false, true, kGl}},
        {"AddUser bob pw", false, kGl, {true, true, false, true, true, true, false, kGl}},
        {"adduser bob pw", false, kNone, {true, true, false, true, false, true, false, kNone}},
        {"adduser bob pw", true, kGl, none},
        {"who", false, kGl, none},
    };
    // For grpadd on RaidenFtpd the table expects GlFtpd in the result and a different fifth flag,
    // so the result's daemon is not always the one passed in.
    for (const Case& c : cases)
        EXPECT_EQ(TypedCommandRefreshFor(c.text, c.raw, c.daemon), c.want) << c.text << " raw=" << c.raw;
}

} // namespace
