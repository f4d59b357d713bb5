#pragma once

#include <QDialog>
#include <QString>

struct AppSettings;
class QLineEdit;

// The one-line input popup of the button prompts and the recorder's "Add".
class PopupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PopupDialog(QWidget* parent = nullptr);

    // Modal, with caption as the window title; the field starts with text, all of it selected, so
    // typing replaces it. QDialog::Accepted (OK) or QDialog::Rejected (Cancel).
    int Run(const QString& caption, const AppSettings& settings, const QString& text);
    // What was entered on OK; empty after Cancel.
    QString Text() const { return m_text; }

private:
    QLineEdit* m_edit;
    QString m_text;
};
