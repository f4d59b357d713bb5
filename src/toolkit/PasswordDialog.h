#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

// "Password Check": the start-password prompt, one masked edit with OK and Cancel. The comparison
// with the stored password is the core's (CheckStartPassword); this window only asks.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    // Shows the prompt; the typed text on OK, nothing on Cancel.
    static std::optional<std::string> Ask(QWidget* parent = nullptr);
    QString Typed() const;

private:
    QLineEdit* m_passwordEdit;
};
