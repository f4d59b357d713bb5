/*
 * Builds a one-field input dialog with OK and Cancel and runs it modally. Run sets the title, the
 * field colours and the starting text, waits on exec, and keeps the entered text only when the
 * dialog was accepted.
 */
#include "ui/popups/PopupDialog.h"

#include "store/AppSettings.h"
#include "toolkit/NamedWidgets.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/WindowTitle.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PopupDialog::PopupDialog(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("inputEdit"));
    QDialogButtonBox* buttons = NamedWidgets::OkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

int PopupDialog::Run(const QString& caption, const AppSettings& settings, const QString& text)
{
    WindowTitle::Set(this, caption);
    SettingsLook::SetEditColours(m_edit, settings.controltextcolor, settings.controlbgcolor);
    m_edit->setText(text);
    m_edit->selectAll();
    m_edit->setFocus();
    const int result = exec();
    // Cancel clears any text kept from an earlier OK, so Text never returns a stale answer.
    m_text = result == QDialog::Accepted ? m_edit->text() : QString();
    return result;
}
