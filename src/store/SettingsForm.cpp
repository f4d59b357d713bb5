/*
 * Holds the Settings window's rules beyond copying fields: packing seven style boxes into one
 * stored number and back, stepping the monitor update time, and saving the settings file with the
 * start password.
 */
#include "store/SettingsForm.h"

#include "store/AppSettings.h"
#include "store/StartPassword.h"
#include "store/UserStore.h"

#include <limits>

namespace sitekeep::settings {

int32_t ButtonStyleOf(const std::array<bool, kButtonStyles>& checked)
{
    int32_t style = 0;
    // With only box 3 checked, i is 2 and style becomes 3.
    for (int32_t i = 0; i < kButtonStyles; ++i)
        style += checked[static_cast<size_t>(i)] ? i + 1 : 0;
    return style;
}

std::array<bool, kButtonStyles> ButtonStyleBoxes(int32_t style)
{
    std::array<bool, kButtonStyles> boxes{};
    if (style >= 1 && style <= kButtonStyles)
        boxes[static_cast<size_t>(style - 1)] = true;
    return boxes;
}

int32_t UpdateTimeUp(int32_t seconds)
{
    // Stops at the int32 maximum, since adding 1 there would overflow.
    return seconds == std::numeric_limits<int32_t>::max() ? seconds : seconds + 1;
}

int32_t UpdateTimeDown(int32_t seconds)
{
    return seconds > 1 ? seconds - 1 : seconds;
}

bool SaveWithStartPassword(const AppSettings& settings, const std::string& startPassword)
{
    // Both writes run before the results are combined, so a failed settings write still writes the
    // password.
    const bool settingsWritten = settings.SaveSettings();
    UserStore registry = settings.Registry();
    const bool passwordWritten = WriteStartPassword(registry, settings.passwordkey, startPassword);
    return settingsWritten && passwordWritten;
}

} // namespace sitekeep::settings
