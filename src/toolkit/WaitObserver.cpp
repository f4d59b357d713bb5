#include "toolkit/WaitObserver.h"

#include "toolkit/WaitIndicator.h"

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
        m_waiting.start();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_endCheck.start();
    }
    if (m_window && m_window->windowTitle() != WaitingTitle())
        m_window->setWindowTitle(WaitingTitle());
    if (m_stop && m_waiting.elapsed() >= kIndicatorDelayMs)
        ShowIndicator();
    // Once the indicator shows, input reaches it, and only it: the other windows are blocked by its
    // modality. Before, input waits for the operation to end.
    const bool indicatorShown = m_indicator && m_indicator->isVisible();
    QApplication::processEvents(indicatorShown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 50);
    m_inTick = false;
}

void WaitObserver::ShowIndicator()
{
    if (!m_indicator) {
        m_indicator = new WaitIndicator(m_window);
        connect(m_indicator, &WaitIndicator::stopRequested, this, [this] {
            if (m_stop)
                m_stop();
        });
    }
    const QString what = m_activity.isEmpty() ? QStringLiteral("Waiting for the server's reply") : m_activity;
    m_indicator->SetText(what + QStringLiteral(" ..."), m_command ? m_command() : QString());
    if (!m_indicator->isVisible()) {
        m_indicator->Reset();
        m_indicator->show();
        // The keyboard goes to it at once: Escape stops without reaching for the mouse.
        m_indicator->raise();
        m_indicator->activateWindow();
    }
}

void WaitObserver::CheckEnded()
{
    if (m_isBusy && m_isBusy())
        return;
    m_endCheck.stop();
    m_showing = false;
    if (m_indicator && m_indicator->isVisible()) {
        // The keyboard goes back to the window, unless another one (a message box) has taken it.
        const bool hadKeyboard = QApplication::activeWindow() == m_indicator;
        m_indicator->hide();
        if (hadKeyboard && m_window)
            m_window->activateWindow();
    }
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
