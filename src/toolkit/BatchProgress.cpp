#include "toolkit/BatchProgress.h"

#include "toolkit/ByteText.h"
#include "toolkit/NamedWidgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

BatchProgress::BatchProgress(QWidget* parent, const QString& title, int total) : QObject(parent), m_total(total)
{
    if (total < 2)
        return;
    m_dialog = new QProgressDialog(parent);
    m_dialog->setObjectName(QStringLiteral("batchProgress"));
    m_dialog->setWindowTitle(title);
    // Row names come from the server: shown as they are, never as markup.
    auto* label = new QLabel(m_dialog);
    label->setTextFormat(Qt::PlainText);
    m_dialog->setLabel(label);
    m_dialog->setCancelButton(NamedWidgets::Button(QStringLiteral("Stop"), "stopButton", m_dialog));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setRange(0, total);
    m_dialog->setMinimumWidth(420);
}

BatchProgress::~BatchProgress()
{
    delete m_dialog;
}

bool BatchProgress::Next(int index, const QString& what)
{
    if (!m_dialog)
        return true;
    if (m_dialog->wasCanceled())
        return false;
    m_dialog->setLabelText(QStringLiteral("%1 of %2: %3").arg(index + 1).arg(m_total).arg(ByteText::Line(what)));
    if (!m_dialog->isVisible())
        m_dialog->show();
    m_dialog->setValue(index);
    // While a command waits only paints and timers run; a press of Stop made meanwhile is taken here,
    // before the next command goes out.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool BatchProgress::Stopped() const
{
    return m_dialog && m_dialog->wasCanceled();
}
