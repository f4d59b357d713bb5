/*
 * Runs a status strip around a piece of work: Run brackets the work with Begin and End through the
 * Running guard. While it runs, Step and Proceed process events so a click on Stop can set
 * m_stopRequested between commands. ShowStep limits label repaints to one per kRepaintIntervalMs,
 * using a single-shot timer that paints the newest pending text. runningChanged lets pages hooked
 * up by DisableWhileRunning disable their controls during the run, then restore them and the focus
 * afterwards.
 */
#include "toolkit/CommandProgress.h"

#include "toolkit/PlainToolTip.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CommandProgress::CommandProgress(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("commandProgress"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("progressLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true); // a rejection says why in full, on as many lines as it takes
    // An ignored horizontal size hint lets a long status wrap within the space the layout gives,
    // instead of widening the strip.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_stopButton = new QPushButton(QStringLiteral("Stop"), this);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setAutoDefault(false);
    // Stop stays disabled until Begin, so a click outside a run sets nothing.
    m_stopButton->setEnabled(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_stopButton);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    m_paintTimer.setSingleShot(true);
    connect(&m_paintTimer, &QTimer::timeout, this, &CommandProgress::PaintPending);
}

void CommandProgress::Begin()
{
    m_running = true;
    m_stopRequested = false;
    m_stopButton->setEnabled(true);
    // An invalid timer counts as a full interval old in ShowStep, so the first step of each run
    // paints at once.
    m_sincePaint.invalidate();
    emit runningChanged(true);
}

void CommandProgress::End()
{
    m_paintTimer.stop();
    // Stopping the timer and dropping the pending text keep a queued step from painting over the
    // summary that Run shows.
    m_pendingText = QString();
    m_running = false;
    m_stopButton->setEnabled(false);
    emit runningChanged(false);
}

bool CommandProgress::Step(int index, int total, const std::string& shown)
{
    if (!Proceed())
        return false;
    ShowStep(index, total, shown);
    return true;
}

bool CommandProgress::Proceed()
{
    // Between two commands input is taken here, so Stop can be pressed; during the waits the window
    // only paints.
    QApplication::processEvents();
    return !m_stopRequested;
}

void CommandProgress::ShowStep(int index, int total, const std::string& shown)
{
    m_pendingText = QString::number(index + 1) + QStringLiteral(" of ") + QString::number(total) +
                    QStringLiteral(": ") + ByteText::Decode(shown);
    // Example: if the last paint was 10 ms ago, since is 10 and the timer is set for 23 ms. Steps
    // arriving before then only replace m_pendingText. The run's last command skips the wait.
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : kRepaintIntervalMs;
    if (since >= kRepaintIntervalMs || index + 1 == total) {
        PaintPending();
        return;
    }
    // An active timer is left alone, so a stream of fast steps cannot keep pushing the paint
    // further out.
    if (!m_paintTimer.isActive())
        m_paintTimer.start(static_cast<int>(kRepaintIntervalMs - since));
}

void CommandProgress::PaintPending()
{
    m_paintTimer.stop();
    // A null text means nothing is waiting, because every paint and End reset it to QString().
    if (m_pendingText.isNull() || !m_running)
        return;
    m_sincePaint.start();
    ShowText(m_pendingText);
    m_pendingText = QString();
    // repaint draws at once instead of scheduling an update, so the text appears while the next
    // command is being waited on.
    m_label->repaint();
}

void CommandProgress::DisableWhileRunning(QWidget* page)
{
    // The page is the context object, so the connection is dropped if the page is destroyed first.
    connect(this, &CommandProgress::runningChanged, page,
            [this, page](bool running) { SetPageEnabled(page, running); });
}

void CommandProgress::SetPageEnabled(QWidget* page, bool running)
{
    if (!running) {
        // QPointer skips controls deleted during the run.
        for (const QPointer<QWidget>& widget : std::as_const(m_disabled)) {
            if (widget)
                widget->setEnabled(true);
        }
        m_disabled.clear();
        if (m_focusBefore && m_focusBefore->isEnabled())
            m_focusBefore->setFocus();
        return;
    }
    // Disabling the focused button moves the focus away; a keyboard user gets it back afterwards.
    m_focusBefore = page->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractItemView*>(child) ||
                             qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child);
        // Only controls that are enabled now are recorded, so controls disabled before the run
        // stay disabled afterwards.
        if (control && child != m_stopButton && child->isEnabled()) {
            child->setEnabled(false);
            m_disabled.append(child);
        }
    }
}

void CommandProgress::ShowText(const QString& text)
{
    // Status texts carry server text: one line, and a tooltip that never renders as HTML.
    const QString shown = ByteText::Line(text);
    m_label->setText(shown);
    m_label->setToolTip(PlainToolTip(shown));
}

QString CommandProgress::Text() const
{
    return m_label->text();
}
