#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QQueue>
#include <QWidget>
#include <functional>

// Answers the modal windows that the code under test opens with exec(): each modal window shown gets
// the next step of the script (type into it, press a button). The action runs inside the window's
// modal loop, just after the window appeared, so a window object shown again takes the next step too.
// A step may name the class of window it is meant for; a modal window of another class leaves it
// waiting.
//
// A modal window that no step answers would hold the test until the runner kills it, so one still
// open strayTimeoutMs after it appeared is rejected: exec() returns and the test fails on its own
// checks (Answered()) instead. A window whose action failed a check is rejected at once for the same
// reason.
class ModalScript : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* modal)>;

    explicit ModalScript(int strayTimeoutMs = 15000);
    ~ModalScript() override;
    // The next modal window, whatever it is.
    void Add(Action action);
    // The next modal window that inherits className (a class with Q_OBJECT).
    void Add(const char* className, Action action);
    int Remaining() const { return static_cast<int>(m_steps.size()); }
    // How many windows were answered.
    int Answered() const { return m_answered; }

    // Helpers for actions.
    static void Click(QWidget* modal, const char* buttonName);
    static void Type(QWidget* modal, const char* editName, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step
    {
        QByteArray className; // empty: any window
        Action action;
    };

    static void Reject(QWidget* modal);

    QQueue<Step> m_steps;
    int m_answered = 0;
    int m_strayTimeoutMs;
    // Which showing of a window a pending rejection belongs to: a window closed and shown again in the
    // meantime is not the stray any more.
    quint64 m_shows = 0;
    QHash<QObject*, quint64> m_lastShow;
};
