/*
 * A reusable modal prompt made of a plain-text label, one line edit and an optional check box.
 * Show sets these up for one question, runs the dialog, and stores the typed text and the check
 * state for the caller to read afterwards. When the prompt is cancelled, the stored text is empty
 * and the check state is the one passed in.
 */
#include "ui/popups/Popup.h"

#include "store/AppSettings.h"
#include "toolkit/NamedWidgets.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/WindowTitle.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

Popup::Popup(QWidget* parent)
    : QDialog(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this)), m_check(new QCheckBox(this)),
      m_digitsOnly(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this))
{
    m_label->setObjectName(QStringLiteral("promptLabel"));
    // Plain text, so markup in a prompt is shown literally.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_edit->setObjectName(QStringLiteral("inputEdit"));
    m_check->setObjectName(QStringLiteral("reuseCheckBox"));
    m_check->hide();
    QDialogButtonBox* buttons = NamedWidgets::OkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(m_check);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

int Popup::Show(const QString& caption, const QString& label, const AppSettings& settings, bool numeric,
                const QString& checkText, bool checkShown, bool checkState, const QString& initialText)
{
    WindowTitle::Set(this, caption);
    m_label->setText(label);
    // nullptr removes a validator that an earlier numeric prompt left on the edit.
    m_edit->setValidator(numeric ? m_digitsOnly : nullptr);
    m_check->setVisible(checkShown);
    m_check->setText(checkText);
    m_check->setChecked(checkState);
    SettingsLook::SetEditColours(m_edit, settings.controltextcolor, settings.controlbgcolor);
    // An empty initialText leaves the edit as the last prompt left it, so the previous answer is
    // offered again, all selected so that typing replaces it.
    if (!initialText.isEmpty())
        m_edit->setText(initialText);
    m_edit->selectAll();
    m_edit->setFocus();

    const int result = exec();
    m_text = result == QDialog::Accepted ? m_edit->text() : QString();
    // On Cancel the caller's checkState is kept, not what was clicked in the box.
    m_checked = result == QDialog::Accepted ? m_check->isChecked() : checkState;
    return result;
}
