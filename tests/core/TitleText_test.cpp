/*
 * Checks the two format expanders over one fixed set of values: ExpandTitle for the window title
 * and ExpandInfoText for the info line. It also checks the anti-idle countdown digits and the
 * AntiIdleCounter that decides when the keep-alive command is due. The two expanders accept
 * different codes, and a code that one of them does not know stays in the text as written.
 * Sample() fills every field, so each code has a known result.
 */
#include "commands/AntiIdleCounter.h"
#include "store/TitleText.h"

#include <gtest/gtest.h>

namespace {

// The values are small so that two-digit padding shows: 7 minutes 3 seconds expands to "07:03".
// The site name holds "%L" to prove it is not expanded a second time.
TitleValues Sample()
{
    TitleValues v;
    v.onlineMinute = 7;
    v.onlineSecond = 3;
    v.idleMinute = 0;
    v.idleSecond = 42;
    v.antiIdleInterval = 30;
    v.antiIdleCounter = 25;
    v.siteName = "Home %L site";
    v.year = 2003;
    v.month = 5;
    v.day = 7;
    v.hour = 4;
    v.minute = 5;
    v.second = 9;
    return v;
}

struct Case
{
    const char* format;
    const char* expected;
};

class TitleTest : public testing::TestWithParam<Case>
{
};

TEST_P(TitleTest, Expands)
{
    EXPECT_EQ(ExpandTitle(GetParam().format, Sample()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, TitleTest,
                         testing::Values(Case{"Tarn Sitekeep %U Version: %V", "Tarn Sitekeep  Version: 0.9"},
                                         Case{"[ %s ]%U[ Version: %V ]", "[ Home %L site ][ Version: 0.9 ]"},
                                         Case{"plain title", "plain title"},
                                         Case{"%L|%l|%I|%i", "07:03|07:03|00:42|00:42"}, Case{"%n %N", "05 05"},
                                         Case{"%u%U%v", "0.9"},
                                         // %D, %H and %M mean nothing in a title and stay as they are.
                                         Case{"%D %H %M %d", "%D %H %M %d"}));

class InfoTest : public testing::TestWithParam<Case>
{
};

TEST_P(InfoTest, Expands)
{
    EXPECT_EQ(ExpandInfoText(GetParam().format, Sample()), GetParam().expected);
}

// In info text, %V and %U stay as written. The date and time codes expand in either case, and %S
// here means seconds rather than the site name. The date is year-month-day with zero padding.
INSTANTIATE_TEST_SUITE_P(Formats, InfoTest,
                         testing::Values(Case{"%D %H:%M:%S  On:%L  Idle:%I  NOOP:%N",
                                              "2003-05-07 04:05:09  On:07:03  Idle:00:42  NOOP:05"},
                                         Case{"%d %h:%m:%s %l %i %n", "2003-05-07 04:05:09 07:03 00:42 05"},
                                         Case{"%V %U no site", "%V %U no site"}, Case{"", ""}));

TEST(TitleText, CountdownDigits)
{
    TitleValues v;
    const struct
    {
        int interval, counter;
        const char* shown;
    } cases[] = {{30, 25, "05"}, {60, 0, "60"}, {10, 0, "10"}, {9, 0, "09"}, {30, 30, "00"}, {0, 1, "-1"}};
    for (const auto& c : cases) {
        v.antiIdleInterval = c.interval;
        v.antiIdleCounter = c.counter;
        EXPECT_EQ(ExpandTitle("%N", v), c.shown) << c.interval << " " << c.counter;
    }
}

TEST(TitleText, SiteNameIsNotExpandedAgain)
{
    TitleValues v = Sample();
    v.siteName = "%V%N";
    EXPECT_EQ(ExpandTitle("%S", v), "%V%N");
}

TEST(AntiIdleCounter, SendsWhenTheIntervalIsPassedAndStartsAgain)
{
    AntiIdleCounter counter;
    int sent = 0;
    for (int second = 0; second < 9; ++second)
        sent += counter.Tick(3, "NOOP") ? 1 : 0;
    // Seconds 1..3 count up, the fourth passes the interval: due at 4 and 8.
    EXPECT_EQ(sent, 2);
    // The send on the eighth tick starts the count again, so the ninth tick leaves it at 1.
    EXPECT_EQ(counter.Count(), 1);
}

TEST(AntiIdleCounter, EmptyCommandStillCycles)
{
    AntiIdleCounter counter;
    // With an empty command Tick never reports a send, yet the count still wraps: three ticks at
    // interval 2 bring it back to 0.
    for (int second = 0; second < 3; ++second)
        EXPECT_FALSE(counter.Tick(2, ""));
    EXPECT_EQ(counter.Count(), 0);
    counter.Tick(2, "");
    // Reset returns the count to 0 after the extra tick has raised it.
    counter.Reset();
    EXPECT_EQ(counter.Count(), 0);
}

} // namespace
