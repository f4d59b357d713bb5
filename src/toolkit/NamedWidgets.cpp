/*
 * Builds line edits, push buttons and an OK/Cancel button box, each parented to the given widget
 * or dialog and given the object name that tests look it up by. Names passed as char pointers are
 * read as Latin-1.
 */
#include "toolkit/NamedWidgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace NamedWidgets {

QLineEdit* Edit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QDialogButtonBox* OkCancel(QDialog* dialog)
{
    // Parented to the dialog, which then owns the box; the caller still has to place it in a
    // layout.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK is the one Enter presses in the dialog.
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    // Connected to the virtual accept and reject slots, so a subclass's override runs instead of
    // closing at once.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace NamedWidgets
