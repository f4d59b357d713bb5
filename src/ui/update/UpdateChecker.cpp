/*
 * Runs the three update pages from the window side. PageAddress builds a page's address from
 * versionurl, FetchPage hands it to PageFetcher, and the callback passes the text to a core reader
 * (ReadVersionPage, ReadMessagePage, ReadLatestPage) whose verdict is then shown. Each operation
 * emits finished() once: at once for a refused address, otherwise from the fetch callback after
 * the reader's work. Present queues what is shown so that results arriving together are shown one
 * after another. StartAutomaticChecks writes the planned check times into the settings before any
 * fetch starts.
 */
#include "ui/update/UpdateChecker.h"

#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/UrlOpener.h"
#include "ui/popups/PopupText.h"
#include "ui/update/PageFetcher.h"
#include "update/CheckSchedule.h"
#include "update/LatestPage.h"
#include "update/MessagePage.h"
#include "update/VersionPage.h"
#include "update/WebAddress.h"

#include <QUrl>

using namespace sitekeep::update;

namespace {

const QString kVersionCaption = QStringLiteral("Tarn Sitekeep Version Checker");
const QString kMessagesCaption = QStringLiteral("Tarn Sitekeep Public Messages");
const QString kLatestCaption = QStringLiteral("Download Latest");

} // namespace

UpdateChecker::UpdateChecker(QWidget* window, AppSettings& settings, QObject* parent)
    : QObject(parent), m_window(window), m_settings(settings), m_fetcher(new PageFetcher(this))
{
}

QString UpdateChecker::PageAddress(const char* fileName, const QString& caption, bool showNotices) const
{
    const std::string& base = m_settings.versionurl;
    QString refusal;
    // The empty case names the settings file, so the operator knows where to add the setting.
    if (base.empty())
        refusal = QStringLiteral("No address is set for the version pages: add versionurl=http://... to ") +
                  QString::fromStdString(m_settings.SettingsPath());
    else if (!IsWebAddress(base))
        refusal = QStringLiteral("The versionurl setting is not a web address (only http and https are used): ") +
                  ByteText::Decode(base);
    if (refusal.isEmpty())
        return QString::fromStdString(sitekeep::update::PageAddress(base, fileName));
    // An automatic check gets the same empty address but no box.
    if (showNotices)
        MessageBox::warning(m_window, caption, refusal);
    return {};
}

void UpdateChecker::FetchPage(const char* fileName, const QString& caption, bool showNotices, PageReader read)
{
    const QString address = PageAddress(fileName, caption, showNotices);
    if (address.isEmpty()) {
        // Emitted before FetchPage returns, so a caller must connect to finished() before calling
        // an operation.
        emit finished();
        return;
    }
    m_fetcher->Fetch(address, [this, address, caption, showNotices, read](const PageFetcher::Result& result) {
        if (result.ok)
            read(result.page.toStdString(), address);
        else if (showNotices)
            ReportFailure(caption, address, result.error);
        // Emitted only after read has returned, that is after whatever read showed.
        emit finished();
    });
}

void UpdateChecker::ReportFailure(const QString& caption, const QString& address, const QString& reason)
{
    MessageBox::warning(m_window, caption, QStringLiteral("Cannot read %1: %2").arg(address, reason));
}

void UpdateChecker::Present(Show show, const std::string& text, const QString& caption, int seconds)
{
    if (show == Show::Nothing)
        return;
    m_toShow.enqueue(Shown{show, ByteText::DecodeLines(text), caption, seconds});
    // A call that arrives while an earlier call's loop is still running only enqueues; that loop
    // shows the item when its turn comes.
    if (m_showing)
        return;
    m_showing = true;
    while (!m_toShow.isEmpty()) {
        const Shown next = m_toShow.dequeue();
        // A notice is a plain box without the caption; only the popup uses the caption and the
        // number of seconds.
        if (next.show == Show::Notice) {
            MessageBox::plain(m_window, next.text);
        } else {
            PopupText popup(m_window);
            popup.setObjectName(QStringLiteral("pageTextPopup"));
            popup.Show(next.text, next.caption, next.seconds);
        }
    }
    m_showing = false;
}

void UpdateChecker::OpenLatestPage()
{
    FetchPage("latest.txt", kLatestCaption, true, [this](const std::string& page, const QString&) {
        const LatestResult latest = ReadLatestPage(page);
        // Inactive and Refused both carry their own message text.
        if (latest.kind != LatestResult::Kind::Open) {
            MessageBox::plain(m_window, ByteText::Decode(latest.message));
            return;
        }
        const QString address = ByteText::Decode(latest.address);
        // ReadLatestPage has already checked the address textually; the strict parse is a second
        // check, and a failed parse or a browser that will not open gets the same warning.
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || !UrlOpener::open(url))
            MessageBox::warning(m_window, kLatestCaption, QStringLiteral("The web browser could not open ") + address);
    });
}

void UpdateChecker::CheckVersion(bool showResult, bool showNotices)
{
    FetchPage("version.txt", kVersionCaption, showNotices,
              [this, showResult, showNotices](const std::string& page, const QString& address) {
                  const VersionResult version = ReadVersionPage(page, showResult, showNotices);
                  // An empty page on a manual check is reported like a failed fetch, naming the
                  // address; every other result goes to Present, which does nothing for
                  // Show::Nothing.
                  if (version.kind == VersionResult::Kind::Empty && version.show == Show::Notice)
                      ReportFailure(kVersionCaption, address, ByteText::DecodeLines(version.text));
                  else
                      Present(version.show, version.text, kVersionCaption, 0);
                  // Emitted whatever was shown, even when nothing was.
                  emit versionChecked(ByteText::DecodeLines(version.text));
              });
}

void UpdateChecker::ShowPublicMessages(bool showResult, bool showNotices, const std::string& lastMessageId,
                                       std::function<void(const std::string& messageId)> remember)
{
    FetchPage(
        "pmsgs.txt", kMessagesCaption, showNotices,
        [this, showResult, showNotices, lastMessageId, remember](const std::string& page, const QString& address) {
            const MessagesResult messages = ReadMessagePage(page, showResult, showNotices, lastMessageId);
            // Remembered before the popup, which may hold the operator for a while.
            if (remember)
                remember(messages.messageId);
            // As for the version page: an empty page on a manual check reads as a failure.
            if (messages.kind == MessagesResult::Kind::Empty && messages.show == Show::Notice)
                ReportFailure(kMessagesCaption, address, ByteText::DecodeLines(messages.text));
            else
                Present(messages.show, messages.text, kMessagesCaption, messages.seconds);
        });
}

void UpdateChecker::StartAutomaticChecks(int64_t now)
{
    // Without a usable address the stored check times stay as they are, so the checks remain due.
    if (!IsWebAddress(m_settings.versionurl))
        return;
    // Example: updatecheckinterval 7 and lastupdatecheck 700000 seconds ago: 700000 > 7 * 86400 =
    // 604800, so the version check runs and lastupdatecheck becomes now.
    const CheckPlan plan = PlanChecks({m_settings.updatecheck, m_settings.updatecheckinterval,
                                       m_settings.lastupdatecheck, m_settings.lastmsgcheck, m_settings.lastmsgid},
                                      now);
    // The times are stored before the fetches end, so a failed automatic check counts as done and
    // waits for its next time.
    m_settings.lastupdatecheck = plan.times.lastupdatecheck;
    m_settings.lastmsgcheck = plan.times.lastmsgcheck;
    m_settings.lastmsgid = plan.times.lastmsgid;
    if (plan.checkVersion)
        CheckVersion(true, false);
    if (plan.checkMessages)
        ShowPublicMessages(true, false, m_settings.lastmsgid,
                           [this](const std::string& messageId) { m_settings.lastmsgid = messageId; });
}
