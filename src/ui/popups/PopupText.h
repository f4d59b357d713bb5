#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

// A long text shown in a window that can hold the operator for some seconds (the public messages): the
// title counts the seconds down and the window cannot be closed before they have run out.
class PopupText : public QDialog
{
    Q_OBJECT
public:
    explicit PopupText(QWidget* parent = nullptr);

    // Modal; seconds 0 or less lets the window close at once.
    void Show(const QString& text, const QString& caption, int seconds);
    int RemainingSeconds() const { return m_seconds; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Tick();
    void UpdateTitle();

    QPlainTextEdit* m_edit;
    QTimer m_timer;
    QString m_caption;
    int m_seconds = 0;
};
