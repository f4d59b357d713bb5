#pragma once

#include "ui/console/CommandConsole.h"

#include <QObject>

struct AppSettings;
struct MainActions;
class CommandButtonBar;
class FtpControl;
class MainLayout;
class NotepadDialog;
class ResponseWindow;
class QWidget;

// The console as the main window has it: the Server Response window, the command buttons in their
// place, Enter for the whole window, and the menu items "Command Builder" and "Save Session Buffer".
// It is handed the parts it works with, not the window that owns them.
class MainConsole : public QObject
{
    Q_OBJECT
public:
    // window parents the console's windows and takes the Enter shortcut; layout holds the panes, the
    // command line and the button area. hooks are the window's answers to the console (refreshing the
    // lists, filling the pages); the browser and the pages add theirs later through EditHooks.
    MainConsole(QWidget& window, MainLayout& layout, AppSettings& settings, FtpControl& ftp, const MainActions& actions,
                CommandConsole::Hooks hooks);

    CommandConsole& Console() const { return *m_console; }
    CommandButtonBar& Buttons() const { return *m_buttons; }
    ResponseWindow& Responses() const { return *m_responseWindow; }

    // After the settings dialog: buttons, colours and the panes' look again.
    void ApplySettings();
    void OpenCommandBuilder();

private:
    QWidget& m_window;
    MainLayout& m_layout;
    AppSettings& m_settings;
    ResponseWindow* m_responseWindow;
    CommandButtonBar* m_buttons;
    CommandConsole* m_console;
    NotepadDialog* m_builder = nullptr;
};
