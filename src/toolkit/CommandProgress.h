#pragma once

#include "daemons/CommandRunner.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// The status strip of a page that sends several commands: "n of m" and the command while they go,
// a "Stop" button that ends the run between two commands, and the outcome afterwards.
class CommandProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CommandProgress(QWidget* parent = nullptr);

    // Runs work, which is handed the progress callback for RunPlan, and shows its outcome. While it
    // runs, the window keeps painting and Stop can be pressed; runningChanged tells the page to
    // disable its buttons.
    sitekeep::RunResult Run(const std::function<sitekeep::RunResult(const sitekeep::RunProgress&)>& work);
    bool IsRunning() const { return m_running; }
    // While a run goes, every button, field and list of page but this strip is disabled.
    void DisableWhileRunning(QWidget* page);
    // Shows a line of its own (a refusal, or what a query found).
    void ShowText(const QString& text);
    QString Text() const;

signals:
    void runningChanged(bool running);

private:
    bool Step(int index, int total, const sitekeep::SiteCommand& next);

    QLabel* m_label;
    QPushButton* m_stopButton;
    bool m_running = false;
    bool m_stopRequested = false;
    QPointer<QWidget> m_focusBefore;
};
