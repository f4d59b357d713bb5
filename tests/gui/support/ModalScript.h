#pragma once

#include <QObject>
#include <QQueue>
#include <QWidget>
#include <functional>

// Answers the modal windows that the code under test opens with exec(): each modal window shown gets
// the next action of the script (type into it, press a button). The action runs inside the window's
// modal loop, just after the window appeared.
class ModalScript : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* modal)>;

    ModalScript();
    ~ModalScript() override;
    void Add(Action action);
    int Remaining() const { return static_cast<int>(m_actions.size()); }
    // How many windows were answered.
    int Answered() const { return m_answered; }

    // Helpers for actions.
    static void Click(QWidget* modal, const char* buttonName);
    static void Type(QWidget* modal, const char* editName, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQueue<Action> m_actions;
    int m_answered = 0;
};
