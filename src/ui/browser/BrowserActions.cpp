/*
 * Carries out the browser context menu's actions on the remote listing. Site commands go through
 * RunOnRows, which drops "..", walks the rows under a BatchProgress and asks a per-row callback
 * for each command's text. Each command goes out through FtpControl inside a WaitObserver scope
 * that names the work, and the listing is refreshed only when the loop ends without a cancel. The
 * viewers and the download retrieve files through the same FtpControl and show its m_status text
 * when a retrieval fails. Answers that can be reused across rows live in optional strings owned by
 * the calling action.
 */
#include "ui/browser/BrowserActions.h"

#include "commands/BrowserCommands.h"
#include "net/DataTransfer.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "toolkit/BatchProgress.h"
#include "toolkit/ByteText.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramLauncher.h"
#include "toolkit/WaitObserver.h"
#include "ui/popups/Popup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Turns raw path bytes into a QString using the local file-name encoding, the reverse of the
// QFile::encodeName call in DownloadTo.
QString LocalName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

BrowserActions::BrowserActions(RemoteBrowser& browser, FtpControl& ftp, AppSettings& settings, QWidget* window)
    : QObject(window), m_browser(browser), m_ftp(ftp), m_settings(settings), m_window(window)
{
}

std::optional<std::string> BrowserActions::Ask(const QString& caption, const QString& label, bool numeric,
                                               const QString& checkText, std::optional<std::string>* reuse,
                                               const QString& initial)
{
    // A remembered answer skips the popup entirely, so once the operator ticks the box, every
    // later row reuses that text without asking.
    if (reuse && *reuse)
        return **reuse;
    Popup popup(m_window);
    popup.setObjectName(QStringLiteral("browserPopup"));
    if (popup.Show(caption, label, m_settings, numeric, checkText, !checkText.isEmpty(), false, initial) !=
        QDialog::Accepted)
        return std::nullopt;
    const std::string answer = popup.Text().toStdString();
    // The answer is stored only when the popup was accepted, the box was ticked and the caller
    // passed somewhere to keep it.
    if (reuse && popup.Checked())
        *reuse = answer;
    return answer;
}

void BrowserActions::RunOnRows(const QString& title, const CommandFor& commandFor)
{
    std::vector<RemoteBrowser::Row> rows;
    for (RemoteBrowser::Row& row : m_browser.SelectedRows()) {
        // A command on ".." would act on the parent of the directory shown.
        if (row.name != "..")
            rows.push_back(std::move(row));
    }
    // With only ".." selected there is no progress window and no new listing.
    if (rows.empty())
        return;
    BatchProgress progress(m_window, title, static_cast<int>(rows.size()));
    // The loop also stops as soon as the connection drops, and the refresh below still runs.
    for (size_t i = 0; i < rows.size() && m_ftp.m_connected; ++i) {
        // A false from Next ends the batch early, and unlike a cancelled question it still leads
        // to the refresh.
        if (!progress.Next(static_cast<int>(i), ByteText::Decode(rows[i].name)))
            break;
        const std::optional<std::string> command = commandFor(rows[i]);
        if (!command)
            return; // cancelled: the rows done stay done, and no new listing
        // The scope lasts until the end of this iteration, so the wait display covers exactly one
        // SendSiteCommand.
        WaitObserver::Scope scope(m_browser.Observer(), title + QStringLiteral(" ") + ByteText::Decode(rows[i].name));
        m_ftp.SendSiteCommand(*command, false, true);
    }
    m_browser.RefreshListing(false);
}

void BrowserActions::Nuke()
{
    // Both answers outlive the rows so Ask can reuse them. For example, with three rows and only
    // the multiplier box ticked on the first, rows two and three ask only for a reason.
    std::optional<std::string> multiplier;
    std::optional<std::string> reason;
    RunOnRows(QStringLiteral("Nuke"), [&](const RemoteBrowser::Row& row) -> std::optional<std::string> {
        const QString caption = QStringLiteral("Nuke ") + ByteText::Decode(row.name) + QStringLiteral("?");
        const std::optional<std::string> times =
            Ask(caption, QStringLiteral("Multiplier:"), true, QStringLiteral("Same multipier for all"), &multiplier);
        // Cancelling either question returns nothing, which stops RunOnRows without a new listing.
        if (!times)
            return std::nullopt;
        const std::optional<std::string> why =
            Ask(caption, QStringLiteral("Reason:"), false, QStringLiteral("Same Reason for all"), &reason);
        if (!why)
            return std::nullopt;
        return sitekeep::NukeCommand(row.name, *times, *why);
    });
}

void BrowserActions::Unnuke()
{
    std::optional<std::string> reason;
    RunOnRows(QStringLiteral("UnNuke"), [&](const RemoteBrowser::Row& row) -> std::optional<std::string> {
        const std::optional<std::string> why =
            Ask(QStringLiteral("UnNuke ") + ByteText::Decode(row.name) + QStringLiteral("?"),
                QStringLiteral("Reason For UnNuke:"), false, QStringLiteral("Same Reason for all"), &reason);
        if (!why)
            return std::nullopt;
        return sitekeep::UnnukeCommand(row.name, *why);
    });
}

void BrowserActions::Wipe()
{
    RunOnRows(QStringLiteral("Wipe"), [this](const RemoteBrowser::Row& row) -> std::optional<std::string> {
        // Each row gets its own question, and any answer but Yes cancels the rest of the batch,
        // not just this row.
        if (MessageBox::question(m_window, QStringLiteral("Wipe"), ByteText::Decode(row.name)) != QMessageBox::Yes)
            return std::nullopt;
        return sitekeep::WipeCommand(row.name);
    });
}

void BrowserActions::Delete()
{
    // As with Wipe, a single No stops every remaining row.
    RunOnRows(QStringLiteral("Delete"), [this](const RemoteBrowser::Row& row) -> std::optional<std::string> {
        if (MessageBox::question(m_window, QStringLiteral("Delete"), ByteText::Decode(row.name)) != QMessageBox::Yes)
            return std::nullopt;
        return sitekeep::DeleteCommand(row.name);
    });
}

void BrowserActions::Undupe()
{
    // Like every action on the selected rows, nothing without a selection.
    if (m_browser.SelectedRows().empty())
        return;
    const std::optional<RemoteBrowser::Row> mark = m_browser.RowAtMark();
    // The mask is prefilled with the marked entry's name only when that entry is a file. With a
    // directory or no mark it starts empty.
    const bool file = mark && !sitekeep::IsDirectoryEntry(mark->name, mark->attributes);
    const std::optional<std::string> mask =
        Ask(QStringLiteral("UnDupe "), QStringLiteral("Enter filemask to undupe"), false, QString(), nullptr,
            file ? ByteText::Decode(mark->name) : QString());
    if (!mask)
        return;
    // Unlike RunOnRows, this sends one command for the whole selection and asks for no new listing
    // afterwards.
    WaitObserver::Scope scope(m_browser.Observer(), QStringLiteral("UnDupe"));
    m_ftp.SendSiteCommand(sitekeep::UndupeCommand(*mask), false, true);
}

void BrowserActions::Warn(const QString& caption, const std::string& text)
{
    MessageBox::warning(m_window, caption, ByteText::Decode(text));
}

void BrowserActions::ViewInternal()
{
    const std::optional<RemoteBrowser::Row> mark = m_browser.RowAtMark();
    if (!mark || sitekeep::IsDirectoryEntry(mark->name, mark->attributes))
        return;
    // retrieved is declared outside the block so the wait scope closes before the warning or the
    // viewer appears.
    bool retrieved = false;
    {
        WaitObserver::Scope scope(m_browser.Observer(), QStringLiteral("Retrieving ") + ByteText::Decode(mark->name));
        // With false and an empty directory, the text is read back from m_fileText below instead
        // of from a local file.
        retrieved = m_ftp.RetrieveFile(mark->name, false, "");
    }
    if (!retrieved) {
        Warn(QStringLiteral("Internal Viewer"), m_ftp.m_status);
        return;
    }
    // Without a viewer set, a retrieved file is shown nowhere.
    if (m_textViewer)
        m_textViewer(ByteText::DecodeLines(m_ftp.m_fileText));
}

std::optional<std::string> BrowserActions::RetrieveToFile(const std::string& name, const std::string& directory,
                                                          const QString& caption)
{
    bool retrieved = false;
    {
        WaitObserver::Scope scope(m_browser.Observer(), QStringLiteral("Retrieving ") + ByteText::Decode(name));
        retrieved = m_ftp.RetrieveFile(name, true, directory);
    }
    if (!retrieved) {
        Warn(caption, m_ftp.m_status);
        return std::nullopt;
    }
    // The returned path is the same join of directory and name that DownloadTo uses to check for
    // an existing file.
    return sitekeep::LocalFilePath(directory, name);
}

void BrowserActions::ViewExternal()
{
    const std::optional<RemoteBrowser::Row> mark = m_browser.RowAtMark();
    if (!mark || sitekeep::IsDirectoryEntry(mark->name, mark->attributes))
        return;
    // A file from the server is only ever handed on as text: never to the desktop's opener, which would
    // go by its type and could run it.
    if (!sitekeep::IsViewableName(mark->name))
        return;
    const QString program = QString::fromStdString(m_settings.externalviewer);
    // An empty viewer setting falls back to the internal viewer instead of failing.
    if (program.isEmpty()) {
        ViewInternal();
        return;
    }
    const QString caption = QStringLiteral("External viewer");
    const std::optional<std::string> path = RetrieveToFile(mark->name, m_settings.tempDirectory, caption);
    if (!path)
        return;
    // The program gets the local path as its only argument.
    if (!ProgramLauncher::start(program, {LocalName(*path)}))
        Warn(caption, "The external viewer " + m_settings.externalviewer + " could not be started.");
}

void BrowserActions::DownloadTo()
{
    // Only entries that are not directories are downloaded, so a selection of directories alone
    // does nothing.
    std::vector<RemoteBrowser::Row> files;
    for (RemoteBrowser::Row& row : m_browser.SelectedRows()) {
        if (!sitekeep::IsDirectoryEntry(row.name, row.attributes))
            files.push_back(std::move(row));
    }
    if (files.empty() || !m_ftp.m_connected)
        return;
    const QString caption = QStringLiteral("Download to");
    // The dialog opens at the directory chosen last in this object's life, else at the home
    // directory.
    const QString chosen = FileDialog::directory(
        m_window, caption, m_downloadDirectory.isEmpty() ? QDir::homePath() : m_downloadDirectory);
    if (chosen.isEmpty())
        return;
    m_downloadDirectory = chosen;
    // The directory is made absolute, encoded in the local file-name form and given a trailing
    // slash, which is what LocalFilePath and SaveFile receive.
    const std::string directory = QFile::encodeName(QDir(chosen).absolutePath()).toStdString() + "/";

    QStringList failed;
    BatchProgress progress(m_window, QStringLiteral("Download"), static_cast<int>(files.size()));
    for (size_t i = 0; i < files.size() && m_ftp.m_connected; ++i) {
        const QString shown = ByteText::Decode(files[i].name);
        if (!progress.Next(static_cast<int>(i), shown))
            break;
        const std::string path = sitekeep::LocalFilePath(directory, files[i].name);
        // An empty path means there is no usable local name. The file is listed as failed and the
        // batch goes on.
        if (path.empty()) {
            failed << shown + QStringLiteral(": ") + QString::fromLatin1(DataTransfer::kNoLocalFile);
            continue;
        }
        if (QFileInfo::exists(LocalName(path))) {
            const MessageBox::Button answer =
                MessageBox::question(m_window, caption, LocalName(path) + QStringLiteral(" exists. Replace it?"),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Cancel stops the remaining files, while No skips only this one. For example, with
            // files 1 to 3 of five already present, answering Yes, No, Cancel saves 1, skips 2 and
            // leaves 3 to 5 untouched.
            if (answer == QMessageBox::Cancel)
                break;
            if (answer != QMessageBox::Yes)
                continue;
        }
        WaitObserver::Scope scope(m_browser.Observer(), QStringLiteral("Retrieving ") + shown);
        if (!m_ftp.SaveFile(files[i].name, directory))
            failed << shown + QStringLiteral(": ") + ByteText::Decode(m_ftp.m_status);
    }
    // Failures are collected and reported once at the end. Skipped files and files left after a
    // stop are not counted, but the total is every file selected.
    if (!failed.isEmpty()) {
        MessageBox::warning(
            m_window, caption,
            QStringLiteral("%1 of %2 files were not downloaded:\n").arg(failed.size()).arg(files.size()) +
                failed.join(QLatin1Char('\n')));
    }
}
