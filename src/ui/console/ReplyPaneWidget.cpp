#include "ui/console/ReplyPaneWidget.h"

#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/SettingsLook.h"

#include <QScrollBar>
#include <QTextCursor>

ReplyPaneWidget::ReplyPaneWidget(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // The undo stack would hold a second copy of every reply for nothing.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &ReplyPaneWidget::Flush);
}

void ReplyPaneWidget::Append(const std::string& text, PaneRole role)
{
    if (text.empty())
        return;
    QString decoded = ByteText::Lines(text);
    if (role == PaneRole::Command && m_commandsAsReplies)
        role = PaneRole::Reply;
    if (!m_pending.empty() && m_pending.back().role == role)
        m_pending.back().text += decoded;
    else
        m_pending.push_back({std::move(decoded), role});
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void ReplyPaneWidget::Flush()
{
    m_flushTimer.stop();
    if (m_pending.empty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const Pending& piece : m_pending) {
        QTextCharFormat format;
        format.setForeground(SettingsLook::Colour(Colour(piece.role)));
        // insertText never interprets markup; line feeds become new blocks.
        cursor.insertText(piece.text, format);
    }
    cursor.endEditBlock();
    m_pending.clear();
    // The view follows the end, as a terminal does, even when the operator had scrolled up.
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

uint32_t ReplyPaneWidget::Colour(PaneRole role) const
{
    static const AppSettings defaults;
    const AppSettings& settings = m_settings ? *m_settings : defaults;
    switch (role) {
    case PaneRole::Command:
        return settings.owntextcolor;
    case PaneRole::Reply:
        return settings.servertextcolor;
    case PaneRole::Failure:
        break;
    }
    return 0x000000FF; // red, as 0x00BBGGRR
}

QString ReplyPaneWidget::Text()
{
    Flush();
    return toPlainText();
}

void ReplyPaneWidget::Clear()
{
    m_flushTimer.stop();
    m_pending.clear();
    clear();
}

void ReplyPaneWidget::SetBackgroundColour(uint32_t colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, SettingsLook::Colour(colour));
    setPalette(pal);
}

void ReplyPaneWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    // A double-click opens the pane in a window of its own; it selects no word, which would otherwise
    // be left selected behind that window.
    Flush();
    emit doubleClicked();
}

void ReplyPaneWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}
