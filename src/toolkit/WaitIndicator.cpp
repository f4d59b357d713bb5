/*
 * Builds the wait dialog and turns a Stop click, Escape or the close button into one stopRequested
 * signal per wait. Stop disables and relabels the button, so later presses emit nothing until
 * Reset enables it for the next wait. SetText refreshes the two labels.
 */
#include "toolkit/WaitIndicator.h"

#include "toolkit/ByteText.h"
#include "toolkit/NamedWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WaitIndicator::WaitIndicator(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_whatLabel(new QLabel(this)), m_commandLabel(new QLabel(this)),
      m_stopButton(NamedWidgets::Button(QStringLiteral("Stop"), "stopButton", this))
{
    setObjectName(QStringLiteral("waitIndicator"));
    setWindowTitle(QStringLiteral("Please wait"));
    setWindowModality(Qt::ApplicationModal);
    m_whatLabel->setObjectName(QStringLiteral("waitLabel"));
    m_commandLabel->setObjectName(QStringLiteral("commandLabel"));
    // Server and command text is shown as it is, never as markup.
    m_whatLabel->setTextFormat(Qt::PlainText);
    m_commandLabel->setTextFormat(Qt::PlainText);
    m_commandLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_stopButton->setDefault(true);
    m_stopButton->setAccessibleDescription(QStringLiteral("Abandons the command and closes the connection"));
    connect(m_stopButton, &QPushButton::clicked, this, &WaitIndicator::Stop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stopButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_whatLabel);
    layout->addWidget(m_commandLabel);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void WaitIndicator::SetText(const QString& what, const QString& command)
{
    // Both may name a remote file or carry server text: one line each.
    const QString whatShown = ByteText::Line(what);
    const QString commandShown = ByteText::Line(command);
    // WaitObserver calls SetText on each tick while the dialog shows, so a label is set only when
    // its text changed.
    if (m_whatLabel->text() != whatShown)
        m_whatLabel->setText(whatShown);
    if (m_commandLabel->text() != commandShown)
        m_commandLabel->setText(commandShown);
    // Tested on the raw command: an empty one hides its label.
    m_commandLabel->setVisible(!command.isEmpty());
}

void WaitIndicator::Reset()
{
    m_stopButton->setEnabled(true);
    m_stopButton->setText(QStringLiteral("Stop"));
    m_stopButton->setFocus();
}

void WaitIndicator::reject()
{
    // Replaces the base reject, so the dialog does not close here; it hides when the wait ends.
    Stop();
}

void WaitIndicator::Stop()
{
    if (!m_stopButton->isEnabled())
        return;
    m_stopButton->setEnabled(false);
    m_stopButton->setText(QStringLiteral("Stopping ..."));
    emit stopRequested();
}
