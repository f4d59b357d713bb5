#pragma once

#include <QDialog>
#include <QString>

struct AppSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QValidator;

// The labelled input popup of the browser actions, with an optional check box for reusing the answer.
class Popup : public QDialog
{
    Q_OBJECT
public:
    explicit Popup(QWidget* parent = nullptr);

    // Modal. With numeric the field takes digits only. The check box is shown only when asked for.
    // QDialog::Accepted (OK) or QDialog::Rejected (Cancel).
    int Show(const QString& caption, const QString& label, const AppSettings& settings, bool numeric,
             const QString& checkText, bool checkShown, bool checkState, const QString& initialText);
    // Results of OK.
    QString Text() const { return m_text; }
    bool Checked() const { return m_checked; }

private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QCheckBox* m_check;
    QValidator* m_digitsOnly;
    QString m_text;
    bool m_checked = false;
};
