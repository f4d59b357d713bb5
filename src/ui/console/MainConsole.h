#pragma once

#include <QObject>

class CCommandButtonBar;
class CCommandConsole;
class CMainDlg;
class CNotepadDlg;
class CResponseWnd;

// The console as the main window has it: the Server Response window, the command buttons in their
// place, Enter for the whole window, and the menu items "Command Builder" and "Save Session Buffer".
class CMainConsole : public QObject
{
    Q_OBJECT
public:
    // Call once the window's connection manager and page tabs exist.
    explicit CMainConsole(CMainDlg& window);

    CCommandConsole& Console() const { return *m_console; }
    CResponseWnd& ResponseWnd() const { return *m_responseWnd; }
    CCommandButtonBar& Buttons() const { return *m_buttons; }

    // After the settings dialog: buttons and colours again.
    void ApplySettings();
    void OpenCommandBuilder();

private:
    CMainDlg& m_window;
    CResponseWnd* m_responseWnd;
    CCommandButtonBar* m_buttons;
    CCommandConsole* m_console;
    CNotepadDlg* m_builder = nullptr;
};
