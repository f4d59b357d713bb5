#include "ui/console/MainConsole.h"

#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/PageTabs.h"
#include "ui/console/CommandButtonBar.h"
#include "ui/console/CommandConsole.h"
#include "ui/console/ResponseWindow.h"
#include "ui/popups/NotepadDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

MainConsole::MainConsole(MainWindow& window)
    : QObject(&window), m_window(window), m_responseWindow(new ResponseWindow(&window)),
      m_buttons(new CommandButtonBar(window.Layout()->CommandButtonArea()))
{
    MainLayout* layout = window.Layout();
    m_responseWindow->setObjectName(QStringLiteral("responseWindow"));
    layout->CommandButtonLayout()->addWidget(m_buttons);

    m_console = new CommandConsole(window.Settings(), window.Ftp(), *m_responseWindow,
                                   CommandConsole::Widgets{layout->CommandLine(), layout->SiteToggleButton(),
                                                           layout->WindowCheckBox(), layout->ClearWindowButton(),
                                                           layout->ConsolePane(), layout->BrowserPane(), m_buttons},
                                   &window);

    CommandConsole::Hooks hooks;
    hooks.refreshLists = [&window](bool users, bool groups, bool credits) {
        window.Connections()->RefreshLists(users, groups, credits);
    };
    hooks.fillPages = [&window](bool users, bool groups, int daemonType) {
        window.Pages()->FillPages(users, groups, daemonType);
    };
    hooks.lowerTab = [layout] { return layout->ResponseTabs()->currentIndex(); };
    // %B, %U, %MU, %G and the browser's part of Enter come with the browser and the glFTPD pages, which
    // fill in their hooks through Console().EditHooks(); until then the names are empty and those Enter
    // actions do nothing. Enter itself stays here: a second shortcut on the key would make both silent.
    m_console->SetHooks(hooks);

    // Enter belongs to the whole window, as an accelerator: it sends the command line, follows the path
    // box or opens the browser entry, whichever has the focus.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_console, &CommandConsole::HandleEnter);
    }

    const MainActions& actions = window.Menus()->Actions();
    actions.commandBuilder->setEnabled(true);
    actions.saveSessionBuffer->setEnabled(true);
    connect(actions.commandBuilder, &QAction::triggered, this, &MainConsole::OpenCommandBuilder);
    connect(actions.saveSessionBuffer, &QAction::triggered, m_console, &CommandConsole::SaveSessionBuffer);

    ApplySettings();
}

void MainConsole::ApplySettings()
{
    m_console->ApplyColours();
    m_console->ApplyButtons();
    // With no button to show, the two empty rows would stand as a gap above the response tabs; the
    // tabs take that height instead, and give it back when buttons come with the next settings.
    m_window.Layout()->CommandButtonArea()->setVisible(m_buttons->AnyShown());
}

void MainConsole::OpenCommandBuilder()
{
    // One builder for the run, so it remembers the file last used.
    if (m_builder == nullptr) {
        m_builder = new NotepadDialog(&m_window);
        m_builder->setObjectName(QStringLiteral("commandBuilder"));
    }
    m_builder->Run(m_window.Settings());
}
