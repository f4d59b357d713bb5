/*
 * Saves settings with the site manager turned off into a fresh temporary directory. m_path is
 * built from m_dir, so m_dir must stay declared first.
 */
#include "gui/support/TempConfig.h"

#include "store/AppSettings.h"

TempConfig::TempConfig() : m_path(m_dir.path().toStdString() + "/")
{
    AppSettings settings;
    settings.programDirectory = m_path;
    settings.startwithsm = 0;
    settings.SaveSettings();
}
