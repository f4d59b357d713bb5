#pragma once

#include "toolkit/ByteText.h"
#include "ui/settings/SettingsBinder.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class ColourButton;
class FontButton;
class QFormLayout;
class QGroupBox;
class QLineEdit;

// The "General" page of the settings window: the misc switches and texts, the start password, and the
// working copies of the ten colours and three fonts, which reach the settings only on OK.
class GeneralSettings : public QWidget
{
    Q_OBJECT
public:
    explicit GeneralSettings(QWidget* parent = nullptr);

    // startPassword: the stored start password, or nothing when none is stored.
    void Fill(const AppSettings& settings, const std::optional<std::string>& startPassword);
    void Store(AppSettings& settings) const;
    std::string StartPassword() const;

private:
    QGroupBox* BuildMisc();
    QGroupBox* BuildColours(const QString& title, const char* name,
                            std::vector<std::pair<ColourButton*, uint32_t AppSettings::*>> buttons, int columns);
    QGroupBox* BuildFonts();
    QLineEdit* AddEdit(QFormLayout* form, const QString& label, const char* name);
    void BrowseViewer();

    SettingsBinder m_binder;
    QLineEdit* m_passwordEdit = nullptr;
    ByteText::Shown m_password;
    QLineEdit* m_viewerEdit = nullptr;
    std::vector<std::pair<ColourButton*, uint32_t AppSettings::*>> m_colours;
    std::vector<std::pair<FontButton*, FontDescription AppSettings::*>> m_fonts;
};
