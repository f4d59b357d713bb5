#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;
class WaitIndicator;

// Keeps the window alive while a blocking network operation waits: the core calls Tick at least every
// 100 ms, and Tick lets Qt paint and run timers. While it waits, the window title says what for and
// the pointer shows that the program is busy. User input waits for the operation to end, except that
// a wait longer than a second shows a WaitIndicator with what is awaited and a Stop button: then the
// indicator alone takes input (it is application-modal), and Stop (or Escape) runs the stop action.
class WaitObserver : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIndicatorDelayMs = 1000;

    // isBusy tells whether the operation is still running (the connection's busy flag).
    WaitObserver(QWidget* window, std::function<bool()> isBusy, QObject* parent = nullptr);
    ~WaitObserver() override;

    // What Stop does: abandon the operation (the connection's RequestStop). Without one, no
    // indicator is shown.
    void SetStopAction(std::function<void()> stop) { m_stop = std::move(stop); }
    // The command being waited on, as the indicator shows it (secrets masked).
    void SetCommandSource(std::function<QString()> command) { m_command = std::move(command); }
    // The indicator, once a wait has shown it (nullptr before).
    WaitIndicator* Indicator() const { return m_indicator; }

    // What the program waits for, shown in the title ("Connecting to ..."); empty: a reply.
    void SetActivity(const QString& activity) { m_activity = activity; }
    QString Activity() const { return m_activity; }
    // The title shown while waiting.
    QString WaitingTitle() const;
    bool IsShowingWait() const { return m_showing; }

    void Tick();

    // Sets an activity for one operation.
    class Scope
    {
    public:
        Scope(WaitObserver* observer, const QString& activity);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WaitObserver* m_observer;
        QString m_previous;
    };

signals:
    // The wait is over; the title may be written again.
    void waitEnded();

private:
    void CheckEnded();
    void ShowIndicator();

    QWidget* m_window;
    std::function<bool()> m_isBusy;
    std::function<void()> m_stop;
    std::function<QString()> m_command;
    QString m_activity;
    QTimer m_endCheck;
    QElapsedTimer m_waiting;
    WaitIndicator* m_indicator = nullptr;
    bool m_showing = false;
    bool m_inTick = false;
};
