/*
 * Reads the settings from configDirectory afresh and lets the start-password check decide whether
 * the monitor goes on.
 */
#include "monitor/MonitorStart.h"

#include "store/AppSettings.h"
#include "store/UserStore.h"

bool PassStartCheck(const std::string& configDirectory, const PasswordPrompt& prompt)
{
    AppSettings settings;
    settings.programDirectory = configDirectory;
    settings.LoadSettings();
    return CheckStartPassword(settings.Registry(), settings, prompt);
}
