#include "ui/update/PageFetcher.h"

#include "update/WebAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace {

// What one running fetch has read so far, and why it was stopped when it was.
struct Transfer
{
    QByteArray page;
    QString failure;
    bool done = false;
};

QString HttpFailure(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return reply->errorString();
    const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return QStringLiteral("the server answered %1 %2").arg(status.toInt()).arg(phrase).trimmed();
}

} // namespace

PageFetcher::PageFetcher(QObject* parent) : QObject(parent) {}

QNetworkAccessManager* PageFetcher::Manager()
{
    // Made on the first fetch: the network set-up costs start-up time that a program that never
    // checks for updates need not spend.
    if (!m_manager) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        m_manager = new QNetworkAccessManager(this);
    }
    return m_manager;
}

void PageFetcher::Fetch(const QString& address, Done done)
{
    if (!sitekeep::update::IsWebAddress(address.toStdString())) {
        const Result refused{false, {}, QStringLiteral("not a web address (only http and https are fetched)")};
        QTimer::singleShot(0, this, [done, refused] { done(refused); });
        return;
    }
    QNetworkRequest request{QUrl(address)};
    // Redirects are followed while they stay on the web and never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Sitekeep/") + QStringLiteral(SITEKEEP_VERSION));
    QNetworkReply* reply = Manager()->get(request);
    auto transfer = std::make_shared<Transfer>();

    auto stop = [reply, transfer](const QString& why) {
        if (transfer->failure.isEmpty())
            transfer->failure = why;
        reply->abort();
    };
    const QString tooLarge = QStringLiteral("the page is larger than %1 KiB").arg(kMaxPageBytes / 1024);
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, stop, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxPageBytes)
            stop(tooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, transfer, stop, tooLarge] {
        transfer->page += reply->read(kMaxPageBytes + 1 - transfer->page.size());
        if (transfer->page.size() > kMaxPageBytes)
            stop(tooLarge);
    });
    // The whole answer must be there in time, however slowly it trickles in.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [stop, seconds = m_timeoutMs / 1000.0] {
        stop(QStringLiteral("no answer within %1 seconds").arg(seconds));
    });
    deadline->start(m_timeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, transfer, done] {
        if (transfer->done)
            return;
        transfer->done = true;
        if (transfer->failure.isEmpty() && reply->error() == QNetworkReply::NoError)
            transfer->page += reply->read(kMaxPageBytes + 1 - transfer->page.size());
        QString failure = transfer->failure;
        if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
            failure = HttpFailure(reply);
        if (failure.isEmpty() && transfer->page.size() > kMaxPageBytes)
            failure = QStringLiteral("the page is larger than %1 KiB").arg(kMaxPageBytes / 1024);
        Finish(reply, failure, transfer->page, done);
    });
}

void PageFetcher::Finish(QNetworkReply* reply, const QString& failure, const QByteArray& page, const Done& done)
{
    reply->deleteLater();
    const Result result = failure.isEmpty() ? Result{true, page, {}} : Result{false, {}, failure};
    // Called from a turn of the event loop of its own: what done shows may be modal, and a modal loop
    // must not run inside the network code's signal.
    QTimer::singleShot(0, this, [done, result] { done(result); });
}
