#pragma once

#include "daemons/Daemon.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>

struct AppSettings;
class CommandButtonBar;
class FtpControl;
class ReplyPaneWidget;
class ResponseWindow;
class QAbstractButton;
class QComboBox;
class QWidget;

// The command console of the main window's lower half: the command line with its history, the SITE/RAW
// switch, the ten command buttons, the two panes' mouse actions, "Clear Window", the "Window" check box
// and "Save Session Buffer". It works on widgets that the main window owns and lays out.
class CommandConsole : public QObject
{
    Q_OBJECT
public:
    // The main window's widgets; every one of them must exist.
    struct Widgets
    {
        QComboBox* commandLine = nullptr;
        QAbstractButton* modeToggle = nullptr; // checked: RAW
        QAbstractButton* responseWindowCheck = nullptr;
        QAbstractButton* clearButton = nullptr;
        ReplyPaneWidget* consolePane = nullptr;
        ReplyPaneWidget* browserPane = nullptr;
        CommandButtonBar* buttons = nullptr;
    };

    // What the console needs from the rest of the window. The main window sets refreshLists,
    // fillPages and lowerTab; the browser and the user and group pages set theirs when they arrive.
    // Each may be left empty, by design: a placeholder whose hook is not set (%B, %U, %MU, %G) expands
    // to the empty text, and a missing action does nothing.
    struct Hooks
    {
        std::function<void(bool users, bool groups, bool credits)> refreshLists;
        std::function<void(bool users, bool groups, sitekeep::Daemon daemonType)> fillPages;
        std::function<std::string()> browserName;      // %B
        std::function<std::string()> selectedUser;     // %U
        std::function<std::string()> selectedMiscUser; // %MU
        std::function<std::string()> selectedGroup;    // %G
        std::function<int()> lowerTab;                 // 0: "Command Responses", 1: "Browser Responses"
        std::function<bool()> pathBoxHasFocus;
        std::function<void()> goToTypedPath;
        std::function<void()> openBrowserEntry; // and give the browser list the focus
        std::function<void()> focusBrowserList;
        std::function<std::string()> lastSiteName; // the site last connected to, empty before the first
    };

    CommandConsole(AppSettings& settings, FtpControl& ftp, ResponseWindow& responseWindow, Widgets widgets,
                   QWidget* window);

    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // For the parts that arrive later (the browser, the glFTPD pages) to fill in their own hooks.
    Hooks& EditHooks() { return m_hooks; }

    // Enter in the main window: the command line, the path box or the browser entry.
    void HandleEnter();
    void SendTypedCommand();
    void RunButtonCommand(const std::string& commandTemplate, bool echoConsole, bool echoBrowser);
    void ApplyButtons();
    // Colours of the command line; fonts and background of the two panes.
    void ApplyColours();
    void ApplyPaneLook();
    void ClearWindow();
    void SaveSessionBuffer();

    bool RawMode() const;
    bool ShowsResponseWindow() const { return m_showResponse; }
    // The default name "Save Session Buffer" proposes now.
    QString SessionFileName() const;

private:
    void ToggleMode();
    void RunButton(int number);
    // The last reply in the Server Response window, when the "Window" box is on and a site is connected.
    void ShowReplyIfWanted();
    void CopyOnRelease(ReplyPaneWidget* pane, bool toCommandLine);
    void FocusCommandLine();
    bool CommandLineHasFocus() const;
    std::string Call(const std::function<std::string()>& hook) const;

    AppSettings& m_settings;
    FtpControl& m_ftp;
    ResponseWindow& m_responseWindow;
    Widgets m_widgets;
    QWidget* m_window;
    Hooks m_hooks;
    bool m_showResponse = false;
};
