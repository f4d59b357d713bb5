#pragma once

#include "daemons/QueryRun.h"
#include "toolkit/ByteText.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <utility>

class QLabel;
class QPushButton;

// The status strip of a page that sends several commands: "n of m" and the command while they go,
// a "Stop" button that ends the run between two commands, and the outcome afterwards. It serves the
// command runner of every daemon: the work is handed a progress callback to pass on to its runner
// (the place of the next command, the plan's length and the command, whose shown text is displayed),
// and its result is told in the words of RunSummary from the runner's own namespace.
class CommandProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CommandProgress(QWidget* parent = nullptr);

    // What the work is handed: called as progress(index, total, next) before each command of a
    // runner (false stops there); a run of queries takes Proceed and Show apart instead (QueryProgress).
    class Steps
    {
    public:
        explicit Steps(CommandProgress& progress) : m_progress(progress) {}
        template <typename Next> bool operator()(int index, int total, const Next& next) const
        {
            return m_progress.Step(index, total, next.shown);
        }
        // Before a query goes out: takes input, so Stop can be pressed; false once it was.
        bool Proceed() const { return m_progress.Proceed(); }
        // The query whose reply is awaited.
        void Show(int index, int total, const std::string& shown) const { m_progress.ShowStep(index, total, shown); }
        // Proceed and Show as a run of queries takes them.
        sitekeep::QueryProgress ForQueries() const
        {
            CommandProgress* progress = &m_progress;
            return {[progress](int) { return progress->Proceed(); },
                    [progress](int index, int total, const std::string& shown) {
                        progress->ShowStep(index, total, shown);
                    }};
        }

    private:
        CommandProgress& m_progress;
    };

    // Runs work and shows RunSummary of its result. While it runs, the window keeps painting and Stop
    // can be pressed; runningChanged tells the page to disable its buttons.
    template <typename Work> auto Run(Work&& work)
    {
        const Running running(*this);
        auto result = std::forward<Work>(work)(Steps(*this));
        ShowText(ByteText::Decode(RunSummary(result)));
        return result;
    }
    // The strip repaints at most this often while a run goes: painting after every query of a fast
    // run would cost more than the queries.
    static constexpr int kRepaintIntervalMs = 33;
    bool IsRunning() const { return m_running; }
    // While a run goes, every button, field and list of page but this strip is disabled; afterwards
    // those that were enabled before are enabled again, and the control that had the focus gets it back.
    void DisableWhileRunning(QWidget* page);
    // Shows a line of its own (a refusal, or what a query found).
    void ShowText(const QString& text);
    QString Text() const;

signals:
    void runningChanged(bool running);

private:
    // The strip's state for one run, also when the work throws.
    class Running
    {
    public:
        explicit Running(CommandProgress& progress) : m_progress(progress) { m_progress.Begin(); }
        ~Running() { m_progress.End(); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        CommandProgress& m_progress;
    };

    void Begin();
    void End();
    // Before command index (from 0) of total: takes input, so Stop can be pressed, and shows
    // "n of m: command". False once Stop was pressed.
    bool Step(int index, int total, const std::string& shown);
    bool Proceed();
    // "n of m: command", painted now when the last paint is a repaint interval old or it is the run's
    // last command; otherwise a timer paints the newest text when the interval is over (timers run
    // during the waits too).
    void ShowStep(int index, int total, const std::string& shown);
    void PaintPending();
    void SetPageEnabled(QWidget* page, bool running);

    QLabel* m_label;
    QPushButton* m_stopButton;
    bool m_running = false;
    bool m_stopRequested = false;
    QElapsedTimer m_sincePaint;
    QTimer m_paintTimer;
    QString m_pendingText;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focusBefore;
};
