#include "gui/support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

ModalScript::ModalScript()
{
    qApp->installEventFilter(this);
}

ModalScript::~ModalScript()
{
    qApp->removeEventFilter(this);
}

void ModalScript::Add(Action action)
{
    m_actions.enqueue(std::move(action));
}

bool ModalScript::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || m_actions.isEmpty())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow() || !widget->isModal())
        return false;
    ++m_answered;
    Action action = m_actions.dequeue();
    QPointer<QWidget> modal(widget);
    // Posted, so that it runs inside the window's own event loop.
    QTimer::singleShot(0, widget, [modal, action] {
        if (modal)
            action(modal);
    });
    return false;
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
