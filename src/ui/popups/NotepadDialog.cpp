/*
 * A modal text editor for command files, with New, Open and Save As in a File menu and OK and
 * Cancel buttons. A modified flag is set by every text change. New, Open, a successful Save and
 * each Run clear it. While it is set, closing asks whether to save. Files are read with CRLF
 * turned into LF and written back with LF turned into CRLF through QSaveFile. The path of the last
 * opened or saved file stays on the object, and the file choosers start there.
 */
#include "ui/popups/NotepadDialog.h"

#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/NamedWidgets.h"
#include "toolkit/SettingsLook.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

const QString kAllFiles = QStringLiteral("All Files (*)");

} // namespace

NotepadDialog::NotepadDialog(QWidget* parent) : QDialog(parent), m_edit(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Command Builder"));
    m_edit->setObjectName(QStringLiteral("builderEdit"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Changes made by the program itself, such as clear and setPlainText, also set the flag, so
    // New and Open reset it after changing the text.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { m_modified = true; });

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("New"), this, &NotepadDialog::New)->setObjectName(QStringLiteral("newAction"));
    file->addAction(QStringLiteral("Open"), this, &NotepadDialog::Open)->setObjectName(QStringLiteral("openAction"));
    file->addAction(QStringLiteral("Save As"), this, &NotepadDialog::SaveAs)
        ->setObjectName(QStringLiteral("saveAsAction"));
    file->addSeparator();
    // Exit goes through reject, so it asks about unsaved changes just as Cancel does.
    file->addAction(QStringLiteral("Exit"), this, &NotepadDialog::reject)->setObjectName(QStringLiteral("exitAction"));

    QDialogButtonBox* buttons = NamedWidgets::OkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(560, 420);
}

void NotepadDialog::Run(const AppSettings& settings)
{
    // The directory is read again on each run, but m_path is not reset, so the last file stays
    // current.
    m_directory = QString::fromStdString(settings.programDirectory);
    SettingsLook::SetEditColours(m_edit, settings.controltextcolor, settings.controlbgcolor);
    // The text from an earlier run is kept but counts as unmodified until it is edited again.
    m_modified = false;
    m_edit->setFocus();
    exec();
}

void NotepadDialog::New()
{
    m_edit->clear();
    // m_path is kept, so a later Save writes the new text to the last file.
    m_modified = false;
}

void NotepadDialog::Open()
{
    const QString path = FileDialog::open(this, QStringLiteral("Open"), StartPath(), kAllFiles);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The edit and the current file stay as they were.
        MessageBox::warning(this, QStringLiteral("Open"),
                            QStringLiteral("Could not open %1:\n%2").arg(path, file.errorString()));
        return;
    }
    QByteArray bytes = file.readAll();
    // Turned into LF so the edit holds no carriage returns; Save turns every LF back into CRLF.
    bytes.replace("\r\n", "\n");
    // Set only after the file was read, so a failed open leaves the current path alone.
    m_path = path;
    m_edit->setPlainText(ByteText::Decode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
    // Reset after setPlainText, whose textChanged signal has just set the flag.
    m_modified = false;
}

bool NotepadDialog::SaveAs()
{
    const QString path = FileDialog::save(this, QStringLiteral("Save As"), StartPath(), kAllFiles);
    if (path.isEmpty())
        return false;
    // Taken as the current path before writing, so it stays current even if the write fails.
    m_path = path;
    return Save();
}

bool NotepadDialog::Save()
{
    // A builder that was never saved has no file yet: ask for one rather than dropping the text.
    if (m_path.isEmpty())
        return SaveAs();
    QByteArray bytes = m_edit->toPlainText().toUtf8();
    // "a\nb" is written as "a\r\nb".
    bytes.replace("\n", "\r\n");
    QSaveFile file(m_path);
    // QSaveFile replaces the target only on commit, so a failure at any of the three steps leaves
    // an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MessageBox::warning(this, QStringLiteral("Save"),
                            QStringLiteral("Could not save %1:\n%2").arg(m_path, file.errorString()));
        return false;
    }
    m_modified = false;
    return true;
}

QString NotepadDialog::StartPath() const
{
    // A button's "@file" reads from the configuration directory, so the files are kept there.
    return m_path.isEmpty() ? m_directory : m_path;
}

// OK passes true and so always asks for a file. Cancel and Exit pass false and save to the current
// file, asking for one only when there is none.
bool NotepadDialog::MayClose(bool saveAs)
{
    if (!m_modified)
        return true;
    const auto answer = MessageBox::question(this, QStringLiteral("Save"), QStringLiteral("Save Changes?"),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return saveAs ? SaveAs() : Save(); // not saved after all: the text stays open
    // Cancel, or closing the message box, gives false, and the dialog stays open with its text.
    return answer == QMessageBox::No;
}

void NotepadDialog::accept()
{
    if (MayClose(true))
        QDialog::accept();
}

void NotepadDialog::reject()
{
    if (MayClose(false))
        QDialog::reject();
}
