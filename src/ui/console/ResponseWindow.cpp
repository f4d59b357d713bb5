/*
 * Shows a text in a modal dialog built around one ReplyPaneWidget, with a File menu whose Save As
 * writes the pane and whose Exit rejects. Show loads the text, colours and font, then blocks in
 * exec; showEvent restores the stored placement once per Show, and done writes it back on every
 * close, both under "PopupWindowPosition" in the settings' registry. When the settings' mirccpy is
 * 1, releasing the mouse over a selection copies it to the clipboard and drops the selection.
 */
#include "ui/console/ResponseWindow.h"

#include "store/AppSettings.h"
#include "store/UserStore.h"
#include "toolkit/FileDialog.h"
#include "toolkit/SettingsLook.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/console/SessionText.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

constexpr const char* kPlacementValue = "PopupWindowPosition";

} // namespace

ResponseWindow::ResponseWindow(QWidget* parent) : QDialog(parent), m_edit(new ReplyPaneWidget(this))
{
    setWindowTitle(QStringLiteral("Server Response"));
    setSizeGripEnabled(true);
    m_edit->setObjectName(QStringLiteral("responseEdit"));
    connect(m_edit, &ReplyPaneWidget::mouseReleased, this, &ResponseWindow::CopyOnRelease);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Save As"), this, &ResponseWindow::SaveAs)
        ->setObjectName(QStringLiteral("saveAsAction"));
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"), this, &QDialog::reject)->setObjectName(QStringLiteral("exitAction"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_edit);
    resize(975, 634);
}

// The settings pointer is kept after exec returns and is used by showEvent, done and
// CopyOnRelease, so the record must outlive the window.
void ResponseWindow::Show(const QString& text, const AppSettings& settings, bool wholePane)
{
    m_text = text;
    m_settings = &settings;
    m_wholePane = wholePane;
    // Arms showEvent to restore the stored placement on the show that exec is about to cause.
    m_placementPending = true;

    // Clear also drops any text still gathered; the whole text then goes in as one Reply piece in
    // servertextcolor.
    m_edit->Clear();
    m_edit->SetSettings(&settings);
    m_edit->SetBackgroundColour(settings.backgroundtextcolor);
    m_edit->setFont(SettingsLook::Font(settings.windowfont));
    m_edit->Append(m_text.toStdString(), PaneRole::Reply);
    // Flushing now, instead of on the next event loop turn, puts the text in before the cursor
    // moves; Flush leaves the view at the end, which is what a reply keeps.
    m_edit->Flush();
    if (m_wholePane)
        m_edit->moveCursor(QTextCursor::Start);
    exec();
}

QString ResponseWindow::Text() const
{
    return m_edit->toPlainText();
}

void ResponseWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With no settings yet there is no store to read, and the flag stays set for a later show.
    if (!m_placementPending || m_settings == nullptr)
        return;
    m_placementPending = false;
    const auto stored = m_settings->Registry().ReadValue(kPlacementValue);
    // Without a stored value the window keeps the constructor's 975 by 634.
    if (stored)
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*stored)));
    m_edit->setFocus();
}

void ResponseWindow::done(int result)
{
    // accept, reject, Exit and Escape all end in done, so the placement is saved however the
    // window closes.
    if (m_settings != nullptr)
        m_settings->Registry().WriteValue(kPlacementValue, saveGeometry().toBase64().toStdString());
    QDialog::done(result);
}

void ResponseWindow::SaveAs()
{
    const QString name = SessionText::ResponseFileName(QDateTime::currentDateTimeUtc());
    const QString path = FileDialog::save(this, QStringLiteral("Save As"), name, QStringLiteral("All files (*)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        SessionText::Write(path, m_edit->Text());
}

void ResponseWindow::CopyOnRelease()
{
    if (m_settings == nullptr || m_settings->mirccpy != 1)
        return;
    QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection())
        return;
    // selectedText separates blocks with U+2029; it becomes a line feed so the clipboard holds
    // ordinary lines.
    QApplication::clipboard()->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
}
