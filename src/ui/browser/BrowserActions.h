#pragma once

#include "ui/browser/RemoteBrowser.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

struct AppSettings;
class FtpControl;
class QWidget;

// What the browser's context menu does with the selected rows: the site commands (each sent as a SITE
// command echoed in the browser response pane), the two viewers and "Download to...". Work on several
// rows shows "n of m" and can be stopped between two commands; Cancel in a question ends the whole
// action at once, and what was done stays done.
class BrowserActions : public QObject
{
    Q_OBJECT
public:
    BrowserActions(RemoteBrowser& browser, FtpControl& ftp, AppSettings& settings, QWidget* window);

    // Where the internal viewer shows a file (the Server Response window).
    void SetTextViewer(std::function<void(const QString&)> viewer) { m_textViewer = std::move(viewer); }

    void Nuke();
    void Unnuke();
    void Wipe();
    void Delete();
    void Undupe();
    void ViewInternal();
    void ViewExternal();
    void DownloadTo();

private:
    // The command for a row; nothing when the operator cancelled.
    using CommandFor = std::function<std::optional<std::string>(const RemoteBrowser::Row& row)>;
    // Sends the command of every selected row (never for ".."), then lists the directory again.
    void RunOnRows(const QString& title, const CommandFor& commandFor);
    // A popup answer; with reuse set and the check box ticked the answer is kept in *reuse.
    std::optional<std::string> Ask(const QString& caption, const QString& label, bool numeric, const QString& checkText,
                                   std::optional<std::string>* reuse, const QString& initial = QString());
    // Retrieves the file at the selection mark into directory; its local path, or nothing after
    // telling the operator why not.
    std::optional<std::string> RetrieveToFile(const std::string& name, const std::string& directory,
                                              const QString& caption);
    void Warn(const QString& caption, const std::string& text);

    RemoteBrowser& m_browser;
    FtpControl& m_ftp;
    AppSettings& m_settings;
    QWidget* m_window;
    std::function<void(const QString&)> m_textViewer;
    QString m_downloadDirectory;
};
