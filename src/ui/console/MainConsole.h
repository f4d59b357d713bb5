#pragma once

#include <QObject>

class CommandButtonBar;
class CommandConsole;
class MainWindow;
class NotepadDialog;
class ResponseWindow;

// The console as the main window has it: the Server Response window, the command buttons in their
// place, Enter for the whole window, and the menu items "Command Builder" and "Save Session Buffer".
class MainConsole : public QObject
{
    Q_OBJECT
public:
    // Call once the window's connection manager and page tabs exist.
    explicit MainConsole(MainWindow& window);

    CommandConsole& Console() const { return *m_console; }
    CommandButtonBar& Buttons() const { return *m_buttons; }

    // After the settings dialog: buttons and colours again.
    void ApplySettings();
    void OpenCommandBuilder();

private:
    MainWindow& m_window;
    ResponseWindow* m_responseWindow;
    CommandButtonBar* m_buttons;
    CommandConsole* m_console;
    NotepadDialog* m_builder = nullptr;
};
