#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

// Keeps the window alive while a blocking network operation waits: the core calls Tick at least every
// 100 ms, and Tick lets Qt paint and run timers (never user input, which waits for the operation to
// end). While it waits, the window title says what for and the pointer shows that the program is busy.
class WaitObserver : public QObject
{
    Q_OBJECT
public:
    // isBusy tells whether the operation is still running (the connection's busy flag).
    WaitObserver(QWidget* window, std::function<bool()> isBusy, QObject* parent = nullptr);
    ~WaitObserver() override;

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

    QWidget* m_window;
    std::function<bool()> m_isBusy;
    QString m_activity;
    QTimer m_endCheck;
    bool m_showing = false;
    bool m_inTick = false;
};
