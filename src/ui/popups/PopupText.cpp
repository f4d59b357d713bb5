/*
 * Shows read-only text in a modal dialog that a one-second timer can hold open. Show starts the
 * countdown, Tick lowers the seconds and retitles the window, and done and closeEvent refuse to
 * close while any seconds remain.
 */
#include "ui/popups/PopupText.h"

#include "toolkit/WindowTitle.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

PopupText::PopupText(QWidget* parent) : QDialog(parent), m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(QStringLiteral("messageEdit"));
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    resize(520, 380);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PopupText::Tick);
}

void PopupText::Show(const QString& text, const QString& caption, int seconds)
{
    m_caption = caption;
    m_seconds = seconds;
    m_edit->setPlainText(text);
    UpdateTitle();
    if (m_seconds > 0)
        m_timer.start();
    exec();
    m_timer.stop();
}

void PopupText::Tick()
{
    --m_seconds;
    if (m_seconds <= 0)
        m_timer.stop();
    UpdateTitle();
}

void PopupText::UpdateTitle()
{
    // With 5 seconds left and the caption "News", the title reads "News : 5"; once the count
    // reaches 0 it shows only the caption.
    WindowTitle::Set(this, m_seconds > 0 ? m_caption + QStringLiteral(" : ") + QString::number(m_seconds) : m_caption);
}

void PopupText::done(int result)
{
    // Escape and every other way out end up here.
    if (m_seconds > 0)
        return;
    QDialog::done(result);
}

void PopupText::closeEvent(QCloseEvent* event)
{
    if (m_seconds > 0) {
        // Ignoring the event keeps the window open when its close button is pressed during the
        // countdown.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
