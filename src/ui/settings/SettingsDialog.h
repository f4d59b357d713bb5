#pragma once

#include <QDialog>

struct AppSettings;
class ButtonsSettings;
class CommandSettings;
class GeneralSettings;
class MonitorSettings;
class QTabWidget;

// The modal "Settings" window: the pages "General", "Buttons", "Monitor" and "Commands" over the
// settings record and the start password. Only OK copies the pages into the settings, writes the
// settings file and the start password, and closes; closing it any other way discards the edits.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    SettingsDialog(AppSettings& settings, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }

    void accept() override;

private:
    AppSettings& m_settings;
    QTabWidget* m_tabs;
    GeneralSettings* m_general;
    ButtonsSettings* m_buttons;
    MonitorSettings* m_monitor;
    CommandSettings* m_commands;
};
