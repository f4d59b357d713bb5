#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Small builders for the widgets every window makes. Each widget gets an object name, which is how
// the GUI tests find it.
namespace NamedWidgets {

QLineEdit* Edit(const char* name, QWidget* parent);
QPushButton* Button(const QString& text, const char* name, QWidget* parent);

// "OK" ("okButton", the default button) and "Cancel" ("cancelButton"), wired to the dialog's accept
// and reject, so a dialog that overrides accept still checks its input first.
QDialogButtonBox* OkCancel(QDialog* dialog);

} // namespace NamedWidgets
