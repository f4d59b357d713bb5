#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// What a long wait shows: what the program waits for, the command it waits on, and a Stop button.
// While it shows it is application-modal, so the other windows take no input; Escape and the
// window's close button stop as the button does. It stays until the wait has ended.
class WaitIndicator : public QDialog
{
    Q_OBJECT
public:
    explicit WaitIndicator(QWidget* parent);

    // what: "Waiting for the server's reply", "Connecting to ..."; command: the command the
    // connection waits on, secrets masked (may be empty).
    void SetText(const QString& what, const QString& command);
    // Back to its first state for the next wait.
    void Reset();

signals:
    void stopRequested();

public slots:
    // Escape and the close button: stop, but stay until the wait has ended.
    void reject() override;

private:
    void Stop();

    QLabel* m_whatLabel;
    QLabel* m_commandLabel;
    QPushButton* m_stopButton;
};
