#pragma once

#include "store/SettingsForm.h"
#include "ui/settings/SettingsBinder.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;

// The "Buttons" page of the settings window: the ten command buttons (command, caption and where the
// response shows) and the seven custom button styles, which act as one choice.
class ButtonsSettings : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonsSettings(QWidget* parent = nullptr);

    void Fill(const AppSettings& settings);
    void Store(AppSettings& settings) const;

    QCheckBox* StyleBox(int style) const { return m_styles.at(static_cast<size_t>(style - 1)); }

private:
    QGroupBox* BuildStyles();
    QGroupBox* BuildButtons();
    void StyleToggled(int style, bool checked);

    SettingsBinder m_binder;
    std::array<QCheckBox*, sitekeep::settings::kButtonStyles> m_styles{};
    // A stored style outside 1 to 7 stays as it is until a box is changed.
    int32_t m_storedStyle = 0;
    bool m_styleChanged = false;
};
