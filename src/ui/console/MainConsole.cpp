#include "ui/console/MainConsole.h"

#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/console/CommandButtonBar.h"
#include "ui/console/ResponseWindow.h"
#include "ui/popups/NotepadDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

MainConsole::MainConsole(QWidget& window, MainLayout& layout, AppSettings& settings, FtpControl& ftp,
                         const MainActions& actions, CommandConsole::Hooks hooks)
    : QObject(&window), m_window(window), m_layout(layout), m_settings(settings),
      m_responseWindow(new ResponseWindow(&window)), m_buttons(new CommandButtonBar(layout.CommandButtonArea()))
{
    m_responseWindow->setObjectName(QStringLiteral("responseWindow"));
    layout.CommandButtonLayout()->addWidget(m_buttons);

    m_console = new CommandConsole(settings, ftp, *m_responseWindow,
                                   CommandConsole::Widgets{layout.CommandLine(), layout.SiteToggleButton(),
                                                           layout.WindowCheckBox(), layout.ClearWindowButton(),
                                                           layout.ConsolePane(), layout.BrowserPane(), m_buttons},
                                   &window);
    QTabWidget* responseTabs = layout.ResponseTabs();
    hooks.lowerTab = [responseTabs] { return responseTabs->currentIndex(); };
    m_console->SetHooks(std::move(hooks));

    // Enter belongs to the whole window, as an accelerator: it sends the command line, follows the path
    // box or opens the browser entry, whichever has the focus.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_console, &CommandConsole::HandleEnter);
    }

    actions.commandBuilder->setEnabled(true);
    actions.saveSessionBuffer->setEnabled(true);
    connect(actions.commandBuilder, &QAction::triggered, this, &MainConsole::OpenCommandBuilder);
    connect(actions.saveSessionBuffer, &QAction::triggered, m_console, &CommandConsole::SaveSessionBuffer);

    ApplySettings();
}

void MainConsole::ApplySettings()
{
    m_console->ApplyColours();
    m_console->ApplyPaneLook();
    m_console->ApplyButtons();
    // With no button to show, the two empty rows would stand as a gap above the response tabs; the
    // tabs take that height instead, and give it back when buttons come with the next settings.
    m_layout.CommandButtonArea()->setVisible(m_buttons->AnyShown());
}

void MainConsole::OpenCommandBuilder()
{
    // A new builder each time: text discarded with "No" must not come back with the next one.
    NotepadDialog builder(&m_window);
    builder.setObjectName(QStringLiteral("commandBuilder"));
    builder.Run(m_settings);
}
