#pragma once

#include <QWidget>

class BrowserListView;
class ReplyPaneWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The widgets of the main window, placed with the anchors of the old dialog: the upper tab strip for
// the daemon's pages grows with the width only (pages keep their height); below it the "Window" check
// box, "Clear Window", the SITE/RAW toggle and the command line, the info field and the command
// buttons; at the bottom the lower tab strip with the console pane and the browser, which takes every
// extra pixel of height. The console and browser behaviour is attached from outside through the
// accessors.
class MainLayout : public QWidget
{
    Q_OBJECT
public:
    // The height of the page area: the pages are laid out for it.
    static constexpr int kPageAreaHeight = 330;

    explicit MainLayout(QWidget* parent = nullptr);

    QTabWidget* PageTabs() const { return m_pageTabs; }
    QCheckBox* WindowCheckBox() const { return m_windowCheckBox; }
    QPushButton* ClearWindowButton() const { return m_clearWindowButton; }
    QPushButton* SiteToggleButton() const { return m_siteToggleButton; }
    QComboBox* CommandLine() const { return m_commandLine; }
    QLineEdit* InfoEdit() const { return m_infoEdit; }
    // The place of the ten command buttons; empty until the console puts its button bar in, and hidden
    // by the console while no button has a command.
    QWidget* CommandButtonArea() const { return m_commandButtonArea; }
    QVBoxLayout* CommandButtonLayout() const { return m_commandButtonLayout; }
    // Tab 0 "Command Responses", tab 1 "Browser Responses".
    QTabWidget* ResponseTabs() const { return m_responseTabs; }
    ReplyPaneWidget* ConsolePane() const { return m_consolePane; }
    ReplyPaneWidget* BrowserPane() const { return m_browserPane; }
    // The browser tab's page: ".." and the path box above the listing, the response pane beside it.
    QWidget* BrowserPage() const { return m_browserPage; }
    BrowserListView* BrowserList() const { return m_browserList; }
    QPushButton* UpButton() const { return m_upButton; }
    QComboBox* PathBox() const { return m_pathBox; }

private:
    QWidget* BuildCommandRow();
    QWidget* BuildResponseTabs();
    QWidget* BuildBrowserPage(QWidget* parent);

    QTabWidget* m_pageTabs = nullptr;
    QCheckBox* m_windowCheckBox = nullptr;
    QPushButton* m_clearWindowButton = nullptr;
    QPushButton* m_siteToggleButton = nullptr;
    QComboBox* m_commandLine = nullptr;
    QLineEdit* m_infoEdit = nullptr;
    QWidget* m_commandButtonArea = nullptr;
    QVBoxLayout* m_commandButtonLayout = nullptr;
    QTabWidget* m_responseTabs = nullptr;
    ReplyPaneWidget* m_consolePane = nullptr;
    ReplyPaneWidget* m_browserPane = nullptr;
    QWidget* m_browserPage = nullptr;
    BrowserListView* m_browserList = nullptr;
    QPushButton* m_upButton = nullptr;
    QComboBox* m_pathBox = nullptr;
};
