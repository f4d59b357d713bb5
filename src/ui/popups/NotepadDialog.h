#pragma once

#include <QDialog>
#include <QString>

struct AppSettings;
class QPlainTextEdit;

// "Command Builder": a plain text editor for the command files that button templates run with "@".
class NotepadDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NotepadDialog(QWidget* parent = nullptr);

    // Modal. The current file path is kept between runs of the same object.
    void Run(const AppSettings& settings);

    // OK and the ways of cancelling (Cancel, Exit, Escape, the close box) ask "Save Changes?" while
    // the text is modified.
    void accept() override;
    void reject() override;

    bool Modified() const { return m_modified; }
    QString CurrentPath() const { return m_path; }

private:
    void New();
    void Open();
    // The save chooser, then Save. False when cancelled or not written.
    bool SaveAs();
    // Writes the text to the current path. False (and still modified) when it could not be written,
    // which a message says with the reason.
    bool Save();
    // Where the file choosers start: the current file, or the configuration directory where "@" looks.
    QString StartPath() const;
    // Yes, No or Cancel; true when the window may close.
    bool MayClose(bool saveAs);

    QPlainTextEdit* m_edit;
    QString m_path;
    QString m_directory;
    bool m_modified = false;
};
