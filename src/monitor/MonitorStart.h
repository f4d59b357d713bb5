#pragma once

#include "store/StartPassword.h"

#include <string>

// Before the monitor logs on to any site: the start password, when the operator set one, asked as the
// desktop program asks it. The monitor logs on with the stored passwords, so it is no way around it.
// False when the monitor must end (a wrong answer or Cancel).
bool PassStartCheck(const std::string& configDirectory, const PasswordPrompt& prompt);
