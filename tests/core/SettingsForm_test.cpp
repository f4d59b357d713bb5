/*
 * Tests the helpers behind the settings form. They map a button style number to its row of check
 * boxes and back, and step the update time down or up within its bounds. They also cover the OK
 * path, where SaveWithStartPassword writes the settings file and stores the start password,
 * scrambled with the settings' passwordkey, in the UserStore of the program directory.
 */
#include "store/AppSettings.h"
#include "store/SettingsForm.h"
#include "store/StartPassword.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace sitekeep::settings;
using Boxes = std::array<bool, kButtonStyles>;

TEST(SettingsForm, ButtonStyleBoxes)
{
    // No box checked gives style 0; otherwise the style is one more than the index of the checked
    // box, so index 3 gives 4 and index 6 gives 7.
    EXPECT_EQ(ButtonStyleOf(Boxes{}), 0);
    EXPECT_EQ(ButtonStyleOf(Boxes{false, false, false, true}), 4);
    EXPECT_EQ(ButtonStyleOf(Boxes{false, false, false, false, false, false, true}), 7);
    EXPECT_EQ(ButtonStyleOf(ButtonStyleBoxes(4)), 4);
    EXPECT_EQ(ButtonStyleBoxes(1), (Boxes{true}));
    // Numbers that no box stands for give a row with every box unchecked rather than a failure.
    for (int32_t outside : {0, 8, -1})
        EXPECT_EQ(ButtonStyleBoxes(outside), Boxes{}) << outside;
}

TEST(SettingsForm, UpdateTimeSteps)
{
    // Lowering stops at 1 and leaves 0 as it is; raising stops at the int32 maximum instead of
    // wrapping.
    EXPECT_EQ(UpdateTimeDown(1), 1);
    EXPECT_EQ(UpdateTimeDown(2), 1);
    EXPECT_EQ(UpdateTimeDown(0), 0) << "never lower";
    EXPECT_EQ(UpdateTimeUp(5), 6);
    EXPECT_EQ(UpdateTimeUp(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
}

TEST(SettingsForm, OkWritesTheFileAndTheStartPasswordEvenWhenEmpty)
{
    sitekeep::test::TempDir dir;
    AppSettings settings;
    settings.programDirectory = dir.Path();
    UserStore registry(dir.Path());
    // The empty password must still create the StartPwd entry, and it reads back as an empty text
    // rather than as no value.
    ASSERT_FALSE(registry.ReadValue("StartPwd"));
    ASSERT_TRUE(SaveWithStartPassword(settings, ""));
    EXPECT_EQ(registry.ReadValue("StartPwd"), std::optional<std::string>(ScramblePassword("", settings.passwordkey)));
    EXPECT_EQ(ReadStartPassword(registry, settings.passwordkey), std::optional<std::string>(""));

    ASSERT_TRUE(SaveWithStartPassword(settings, "s3cret"));
    EXPECT_EQ(ReadStartPassword(registry, settings.passwordkey), std::optional<std::string>("s3cret"));
    EXPECT_NE(registry.ReadValue("StartPwd"), std::optional<std::string>("s3cret")) << "stored scrambled";

    // A program directory that does not exist makes the save report failure.
    settings.programDirectory = dir.File("missing/");
    EXPECT_FALSE(SaveWithStartPassword(settings, "x"));
}

} // namespace
