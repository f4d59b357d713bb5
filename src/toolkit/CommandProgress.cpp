#include "toolkit/CommandProgress.h"

#include "toolkit/ByteText.h"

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
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_stopButton = new QPushButton(QStringLiteral("Stop"), this);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setAutoDefault(false);
    m_stopButton->setEnabled(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_stopButton);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
}

sitekeep::RunResult CommandProgress::Run(const std::function<sitekeep::RunResult(const sitekeep::RunProgress&)>& work)
{
    m_running = true;
    m_stopRequested = false;
    m_stopButton->setEnabled(true);
    emit runningChanged(true);
    const sitekeep::RunResult result =
        work([this](int index, int total, const sitekeep::SiteCommand& next) { return Step(index, total, next); });
    m_running = false;
    m_stopButton->setEnabled(false);
    emit runningChanged(false);
    ShowText(ByteText::Decode(sitekeep::RunSummary(result)));
    return result;
}

bool CommandProgress::Step(int index, int total, const sitekeep::SiteCommand& next)
{
    // Between two commands the connection is idle: input is taken here, so Stop can be pressed.
    QApplication::processEvents();
    if (m_stopRequested)
        return false;
    ShowText(QString::number(index + 1) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(": ") +
             ByteText::Decode(next.shown));
    m_label->repaint();
    return true;
}

void CommandProgress::DisableWhileRunning(QWidget* page)
{
    connect(this, &CommandProgress::runningChanged, page, [this, page](bool running) {
        // Disabling the focused button moves the focus away; a keyboard user gets it back afterwards.
        if (running)
            m_focusBefore = page->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
        for (QWidget* child : page->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractItemView*>(child) ||
                                 qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child);
            if (control && child != m_stopButton)
                child->setEnabled(!running);
        }
        if (!running && m_focusBefore && m_focusBefore->isEnabled())
            m_focusBefore->setFocus();
    });
}

void CommandProgress::ShowText(const QString& text)
{
    m_label->setText(text);
    m_label->setToolTip(text);
}

QString CommandProgress::Text() const
{
    return m_label->text();
}
