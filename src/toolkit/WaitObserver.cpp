#include "toolkit/WaitObserver.h"

#include <QApplication>
#include <QWidget>

WaitObserver::WaitObserver(QWidget* window, std::function<bool()> isBusy, QObject* parent)
    : QObject(parent), m_window(window), m_isBusy(std::move(isBusy))
{
    m_endCheck.setInterval(50);
    connect(&m_endCheck, &QTimer::timeout, this, &WaitObserver::CheckEnded);
}

WaitObserver::~WaitObserver()
{
    if (m_showing)
        QApplication::restoreOverrideCursor();
}

QString WaitObserver::WaitingTitle() const
{
    const QString what = m_activity.isEmpty() ? QStringLiteral("Waiting for the server's reply") : m_activity;
    return QStringLiteral("Tarn Sitekeep - ") + what + QStringLiteral(" ...");
}

void WaitObserver::Tick()
{
    // A paint or timer handler that starts another network call would tick again from inside; the
    // connection refuses that call, and this tick must not recurse into the event loop.
    if (m_inTick)
        return;
    m_inTick = true;
    if (!m_showing) {
        m_showing = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_endCheck.start();
    }
    if (m_window && m_window->windowTitle() != WaitingTitle())
        m_window->setWindowTitle(WaitingTitle());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    m_inTick = false;
}

void WaitObserver::CheckEnded()
{
    if (m_isBusy && m_isBusy())
        return;
    m_endCheck.stop();
    m_showing = false;
    QApplication::restoreOverrideCursor();
    emit waitEnded();
}

WaitObserver::Scope::Scope(WaitObserver* observer, const QString& activity)
    : m_observer(observer), m_previous(observer ? observer->Activity() : QString())
{
    if (m_observer)
        m_observer->SetActivity(activity);
}

WaitObserver::Scope::~Scope()
{
    if (m_observer)
        m_observer->SetActivity(m_previous);
}
