#pragma once

#include "ui/settings/SettingsBinder.h"

#include <QWidget>

class QLineEdit;
class QSlider;
class QGroupBox;

// The "Monitor" page of the settings window: the keys of the online monitor's section (opacity, on
// top, own user, update time, its title, and the four sounds, each with a browse and a play button).
class MonitorSettings : public QWidget
{
    Q_OBJECT
public:
    explicit MonitorSettings(QWidget* parent = nullptr);

    void Fill(const AppSettings& settings);
    void Store(AppSettings& settings) const;

private:
    QGroupBox* BuildGeneral();
    QGroupBox* BuildSounds();
    void ShowUpdateTime();
    void ShowOpacity();

    SettingsBinder m_binder;
    QSlider* m_opacitySlider = nullptr;
    QLineEdit* m_opacityEdit = nullptr;
    QLineEdit* m_updateTimeEdit = nullptr;
    // Kept apart from the slider, so that a stored value outside 1 to 100 stays until it is moved.
    int32_t m_opacity = 0;
    int32_t m_updateTime = 0;
};
