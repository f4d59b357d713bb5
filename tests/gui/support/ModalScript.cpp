/*
 * Installs itself as an application-wide event filter and watches the Show events of modal
 * top-level windows. Each showing either takes the head step of the queue, when that step names no
 * class or the window inherits it, or starts a stray timer that rejects the window later. Steps
 * are posted to the window's own event loop. The showing counter and the per-window map of last
 * showings let a late timer tell whether its window was shown again in the meantime.
 */
#include "gui/support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

ModalScript::ModalScript(int strayTimeoutMs) : m_strayTimeoutMs(strayTimeoutMs)
{
    qApp->installEventFilter(this);
}

ModalScript::~ModalScript()
{
    qApp->removeEventFilter(this);
}

void ModalScript::Add(Action action)
{
    m_steps.enqueue(Step{QByteArray(), std::move(action)});
}

void ModalScript::Add(const char* className, Action action)
{
    m_steps.enqueue(Step{QByteArray(className), std::move(action)});
}

bool ModalScript::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow() || !widget->isModal())
        return false;
    QPointer<QWidget> modal(widget);
    // Each Show gets a fresh number, and a window shown twice keeps only the newer one in
    // m_lastShow, so the timer from the first showing finds a mismatch and returns.
    const quint64 shown = ++m_shows;
    m_lastShow.insert(widget, shown);

    if (!m_steps.isEmpty() &&
        (m_steps.head().className.isEmpty() || widget->inherits(m_steps.head().className.constData()))) {
        ++m_answered;
        Action action = m_steps.dequeue().action;
        // Posted, so that it runs inside the window's own event loop.
        QTimer::singleShot(0, widget, [modal, action] {
            if (!modal)
                return;
            action(modal);
            // The action may already have closed or destroyed the window, so the guard is checked
            // again before rejecting it.
            if (modal && modal->isVisible() && QTest::currentTestFailed())
                Reject(modal);
        });
        return false;
    }

    QTimer::singleShot(m_strayTimeoutMs, this, [this, modal, shown] {
        if (!modal || !modal->isVisible() || m_lastShow.value(modal.data()) != shown)
            return;
        qWarning("ModalScript: no step answered the modal %s \"%s\"; rejecting it", modal->metaObject()->className(),
                 qPrintable(modal->windowTitle()));
        Reject(modal);
    });
    return false;
}

void ModalScript::Reject(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void ModalScript::Click(QWidget* modal, const char* buttonName)
{
    auto* button = modal->findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    QVERIFY2(button != nullptr, buttonName);
    button->click();
}

void ModalScript::Type(QWidget* modal, const char* editName, const QString& text)
{
    auto* edit = modal->findChild<QLineEdit*>(QString::fromLatin1(editName));
    QVERIFY2(edit != nullptr, editName);
    QTest::keyClicks(edit, text);
}
