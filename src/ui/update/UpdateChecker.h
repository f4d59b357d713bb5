#pragma once

#include "update/PageText.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

struct AppSettings;
class PageFetcher;
class QWidget;

// The version check, the download-latest action and the public-message check: each fetches its page
// under the "versionurl" setting, hands the text to the core and shows what the core decided. Nothing
// waits for the network; each operation ends with finished(). A manual check (showNotices) says why it
// could not be done; an automatic one stays silent and runs again at its next time.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    UpdateChecker(QWidget* window, AppSettings& settings, QObject* parent = nullptr);

    // Opens the download page named by "latest.txt" in the web browser.
    void OpenLatestPage();
    // The text shown, or that would have been shown, follows as versionChecked.
    void CheckVersion(bool showResult, bool showNotices);
    // remember, when given, receives the id to remember once the page has been read.
    void ShowPublicMessages(bool showResult, bool showNotices, const std::string& lastMessageId,
                            std::function<void(const std::string& messageId)> remember = {});

    // Start-up: the checks that are due at now (seconds since 1970), with the check times kept in the
    // settings. With no web address set nothing is fetched and nothing changes.
    void StartAutomaticChecks(int64_t now);

    PageFetcher* Fetcher() const { return m_fetcher; }

signals:
    void versionChecked(const QString& text);
    // One operation has ended, whatever its outcome.
    void finished();

private:
    // The page's address; empty (after telling a manual check why) when the setting holds none.
    QString PageAddress(const char* fileName, const QString& caption, bool showNotices) const;
    using PageReader = std::function<void(const std::string& page, const QString& address)>;
    // Fetches one page under the base address and hands it to read; a page that cannot be had is
    // reported to a manual check. finished() follows either way.
    void FetchPage(const char* fileName, const QString& caption, bool showNotices, PageReader read);
    void ReportFailure(const QString& caption, const QString& address, const QString& reason);
    void Present(sitekeep::update::Show show, const std::string& text, const QString& caption, int seconds);

    // What is shown waits for the window before it: the automatic checks may finish together.
    struct Shown
    {
        sitekeep::update::Show show;
        QString text;
        QString caption;
        int seconds;
    };

    QWidget* m_window;
    AppSettings& m_settings;
    PageFetcher* m_fetcher;
    QQueue<Shown> m_toShow;
    bool m_showing = false;
};
