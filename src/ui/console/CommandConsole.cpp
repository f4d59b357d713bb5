/*
 * Runs the command line, the mode toggle, the ten command buttons and the two reply panes. Typed
 * text goes out as a SITE command or, with the toggle checked, as raw text, and replies may also
 * open the response window. Everything the console does not own (browser, user and group lists,
 * site name, lower tab) is reached only through m_hooks callbacks. Any of them may be unset: Call
 * returns an empty string then, and the other uses check before calling. HandleEnter routes Enter
 * by focus between the command line, the path box and the browser list.
 */
#include "ui/console/CommandConsole.h"

#include "commands/ButtonCommand.h"
#include "commands/TypedCommandRefresh.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/FileDialog.h"
#include "toolkit/SettingsLook.h"
#include "ui/console/CommandButtonBar.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/console/ResponseWindow.h"
#include "ui/console/SessionText.h"
#include "ui/popups/PopupDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <climits>

CommandConsole::CommandConsole(AppSettings& settings, FtpControl& ftp, ResponseWindow& responseWindow, Widgets widgets,
                               QWidget* window)
    : QObject(window), m_settings(settings), m_ftp(ftp), m_responseWindow(responseWindow), m_widgets(widgets),
      m_window(window)
{
    QComboBox* line = m_widgets.commandLine;
    line->setEditable(true);
    // The history is kept by SendTypedCommand; the combo box must not add entries of its own on Enter.
    line->setInsertPolicy(QComboBox::NoInsert);
    // No completion: "site who" must go out as typed, not as an earlier "site whois".
    line->setCompleter(nullptr);
    line->setMaxCount(INT_MAX);

    // Unchecked means SITE mode. ToggleMode renames the button after each click so it names the
    // current mode.
    m_widgets.modeToggle->setCheckable(true);
    m_widgets.modeToggle->setChecked(false);
    m_widgets.modeToggle->setText(QStringLiteral("SITE"));
    connect(m_widgets.modeToggle, &QAbstractButton::clicked, this, &CommandConsole::ToggleMode);
    connect(m_widgets.responseWindowCheck, &QAbstractButton::toggled, this, [this](bool on) { m_showResponse = on; });
    connect(m_widgets.clearButton, &QAbstractButton::clicked, this, &CommandConsole::ClearWindow);
    connect(m_widgets.buttons, &CommandButtonBar::buttonClicked, this, &CommandConsole::RunButton);

    // On mouse release a selection may be copied (see CopyOnRelease). The console pane then
    // returns focus to the command line, and the browser pane returns it to the list.
    connect(m_widgets.consolePane, &ReplyPaneWidget::mouseReleased, this,
            [this] { CopyOnRelease(m_widgets.consolePane, true); });
    connect(m_widgets.browserPane, &ReplyPaneWidget::mouseReleased, this,
            [this] { CopyOnRelease(m_widgets.browserPane, false); });
    connect(m_widgets.consolePane, &ReplyPaneWidget::doubleClicked, this,
            [this] { m_responseWindow.Show(m_widgets.consolePane->Text(), m_settings, true); });
    connect(m_widgets.browserPane, &ReplyPaneWidget::doubleClicked, this,
            [this] { m_responseWindow.Show(m_widgets.browserPane->Text(), m_settings, true); });
}

bool CommandConsole::RawMode() const
{
    return m_widgets.modeToggle->isChecked();
}

void CommandConsole::ToggleMode()
{
    // clicked is emitted after the checked state has flipped, so RawMode already reports the new
    // mode.
    m_widgets.modeToggle->setText(RawMode() ? QStringLiteral("RAW") : QStringLiteral("SITE"));
    FocusCommandLine();
}

bool CommandConsole::CommandLineHasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == m_widgets.commandLine || m_widgets.commandLine->isAncestorOf(focus));
}

void CommandConsole::FocusCommandLine()
{
    m_widgets.commandLine->setFocus();
}

std::string CommandConsole::Call(const std::function<std::string()>& hook) const
{
    // An unset hook yields an empty string, which ButtonContext then receives.
    return hook ? hook() : std::string();
}

void CommandConsole::HandleEnter()
{
    // The command line comes first, then the path box; otherwise Enter goes to the browser entry,
    // which OpenEntryAtMark ignores while the console tab is shown.
    if (CommandLineHasFocus())
        SendTypedCommand();
    else if (m_hooks.pathBoxHasFocus && m_hooks.pathBoxHasFocus()) {
        if (m_hooks.goToTypedPath)
            m_hooks.goToTypedPath();
    } else if (m_hooks.openBrowserEntry)
        m_hooks.openBrowserEntry();
}

void CommandConsole::SendTypedCommand()
{
    const QString typed = m_widgets.commandLine->currentText();
    if (typed.isEmpty())
        return;
    const std::string text = typed.toStdString();
    const bool raw = RawMode();
    // Raw text is sent as typed and echoed in the console only. It opens no response window and
    // refreshes no lists.
    if (raw) {
        m_ftp.SendCommand(text, true, false);
    } else {
        m_ftp.SendSiteCommand(text, true, false);
        ShowReplyIfWanted();
        // raw is always false on this branch. TypedCommandRefreshFor decides from the text and
        // daemon type which user, group and credit lists to refresh and which pages to fill.
        const TypedCommandRefresh refresh = TypedCommandRefreshFor(text, raw, m_ftp.m_daemonType);
        if (refresh.refresh && m_hooks.refreshLists)
            m_hooks.refreshLists(refresh.users, refresh.groups, refresh.credits);
        if (refresh.fill && m_hooks.fillPages)
            m_hooks.fillPages(refresh.fillUsers, refresh.fillGroups, refresh.fillType);
    }
    // Newest first, duplicates kept; the text stays in the field for the next command.
    m_widgets.commandLine->insertItem(0, typed);
    // Index -1 leaves no entry current, which also empties the edit text, so the typed text is put
    // back.
    m_widgets.commandLine->setCurrentIndex(-1);
    m_widgets.commandLine->setEditText(typed);
    FocusCommandLine();
}

void CommandConsole::ShowReplyIfWanted()
{
    // The response window opens only when its box is checked and the connection is still up.
    if (m_showResponse && m_ftp.m_connected)
        m_responseWindow.Show(ByteText::Decode(m_ftp.m_consoleReply), m_settings, false);
}

void CommandConsole::RunButton(int number)
{
    // number 1 to 10 becomes index 0 to 9. buttoncmd and ccmdshow are indexed alike, and the m and
    // b flags become the console and browser echo.
    const auto index = static_cast<size_t>(number - 1);
    RunButtonCommand(m_settings.buttoncmd[index].command, m_settings.ccmdshow[index].m, m_settings.ccmdshow[index].b);
    FocusCommandLine();
}

void CommandConsole::RunButtonCommand(const std::string& commandTemplate, bool echoConsole, bool echoBrowser)
{
    // The context is gathered once, before the template runs: the command line text, the browser
    // name, and the selected user, misc user and group. Each is empty when its hook is unset.
    ButtonContext context{m_widgets.commandLine->currentText().toStdString(), Call(m_hooks.browserName),
                          Call(m_hooks.selectedUser), Call(m_hooks.selectedMiscUser), Call(m_hooks.selectedGroup)};
    // ask returns nothing when the dialog is not accepted, and otherwise its text as UTF-8.
    auto ask = [this](const std::string& title, const std::string& prompt) -> std::optional<std::string> {
        PopupDialog popup(m_window);
        if (popup.Run(ByteText::Decode(title), m_settings, ByteText::Decode(prompt)) != QDialog::Accepted)
            return std::nullopt;
        return popup.Text().toStdString();
    };
    // Each command the template sends may open the response window, just like a typed SITE
    // command.
    auto send = [this, echoConsole, echoBrowser](const std::string& command) {
        m_ftp.SendCommand(command, echoConsole, echoBrowser);
        ShowReplyIfWanted();
    };
    // Errors go to the console pane in the Failure role, one line each.
    auto error = [this](const std::string& line) { m_widgets.consolePane->Append(line + "\n", PaneRole::Failure); };
    ButtonCommand(m_settings.programDirectory, std::move(context), ask, send, error).Run(commandTemplate);
}

void CommandConsole::ApplyButtons()
{
    m_widgets.buttons->ApplyButtons(m_settings);
}

void CommandConsole::ApplyColours()
{
    if (QLineEdit* edit = m_widgets.commandLine->lineEdit())
        SettingsLook::SetEditColours(edit, m_settings.controltextcolor, m_settings.controlbgcolor);
}

void CommandConsole::ApplyPaneLook()
{
    m_widgets.consolePane->SetBackgroundColour(m_settings.backgroundtextcolor);
    m_widgets.browserPane->SetBackgroundColour(m_settings.backgroundtextcolor);
    m_widgets.consolePane->setFont(SettingsLook::Font(m_settings.mainfont));
    m_widgets.browserPane->setFont(SettingsLook::Font(m_settings.bresponsefont));
}

void CommandConsole::ClearWindow()
{
    // Tab 0, also used when no hook is set, clears the console pane; any other tab clears the
    // browser pane.
    const int tab = m_hooks.lowerTab ? m_hooks.lowerTab() : 0;
    (tab == 0 ? m_widgets.consolePane : m_widgets.browserPane)->Clear();
    FocusCommandLine();
}

void CommandConsole::CopyOnRelease(ReplyPaneWidget* pane, bool toCommandLine)
{
    // Copy on release works only when mirccpy is exactly 1.
    if (m_settings.mirccpy != 1)
        return;
    QTextCursor cursor = pane->textCursor();
    if (cursor.hasSelection()) {
        // selectedText separates lines with U+2029. These are turned into "\n" so the clipboard
        // holds ordinary lines, and the selection is cleared once copied.
        QApplication::clipboard()->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        cursor.clearSelection();
        pane->setTextCursor(cursor);
    }
    if (toCommandLine)
        FocusCommandLine();
    else if (m_hooks.focusBrowserList)
        m_hooks.focusBrowserList();
}

QString CommandConsole::SessionFileName() const
{
    // After a disconnect the text is still the last site's; before the first connect there is no site
    // to name the file after.
    std::string name = m_ftp.m_connected ? m_ftp.m_siteName : Call(m_hooks.lastSiteName);
    QString site = name.empty() ? QStringLiteral("Sitekeep") : ByteText::Decode(name);
    // "/" becomes "_" so the site name cannot add a directory to the file name: "eu/main" gives
    // "eu_main".
    site.replace(QLatin1Char('/'), QLatin1Char('_'));
    return SessionText::SessionFileName(site, QDateTime::currentDateTimeUtc());
}

void CommandConsole::SaveSessionBuffer()
{
    const QString path =
        FileDialog::save(m_window, QStringLiteral("Save As"), SessionFileName(), QStringLiteral("All files (*)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        SessionText::Write(path, m_widgets.consolePane->Text());
}
