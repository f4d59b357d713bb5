/*
 * Polls every 20 ms, on a heap timer, for an active modal widget of the given class and runs the
 * action on it once. It reports through a shared flag, which outlives this call because the lambda
 * holds its own copy.
 */
#include "gui/support/ModalDriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

namespace ModalDriver {

std::shared_ptr<bool> OnNextModal(const char* className, std::function<void(QWidget*)> action, int timeoutMs)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(20);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, className, action, ran, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->inherits(className)) {
            timer->stop();
            // The timer is deleted with deleteLater rather than delete because it is the sender
            // whose timeout slot is still running.
            timer->deleteLater();
            *ran = true;
            action(modal);
            return;
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            // Whatever modal window stands instead would hold the test until its time-out.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start();
    return ran;
}

} // namespace ModalDriver
