#pragma once

#include <array>
#include <cstdint>
#include <string>

struct AppSettings;

// The rules of the "Settings" window that are more than copying a value into a field and back.
namespace sitekeep::settings {

inline constexpr int kButtonStyles = 7;

// The seven style boxes act as one choice; "buttonstyle" is the sum of position (1 to 7) times
// checked, so 0 when none is checked.
int32_t ButtonStyleOf(const std::array<bool, kButtonStyles>& checked);
// The boxes for a stored style: the one at its position, none for a value outside 1 to 7.
std::array<bool, kButtonStyles> ButtonStyleBoxes(int32_t style);

// "+" on the monitor's update time adds one second without upper limit; "-" takes one away but not
// below 1.
int32_t UpdateTimeUp(int32_t seconds);
int32_t UpdateTimeDown(int32_t seconds);

// What the window's OK writes: the settings file with "StartPwdCheck", then the start password
// (always, an empty one too). Both are tried; false when either could not be written.
bool SaveWithStartPassword(const AppSettings& settings, const std::string& startPassword);

} // namespace sitekeep::settings
