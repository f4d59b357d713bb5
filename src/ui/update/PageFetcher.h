#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches small text pages over HTTP or HTTPS in the background: the window never waits for the
// network. The system's proxy settings apply. Only "http" and "https" addresses are fetched; a page is
// read up to kMaxPageBytes and for at most kTimeoutMs, and a larger or slower answer is a failure.
class PageFetcher : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        QByteArray page;
        QString error; // why the page could not be had, for the operator
    };
    using Done = std::function<void(const Result&)>;

    static constexpr qint64 kMaxPageBytes = 64 * 1024;
    static constexpr int kTimeoutMs = 10000;

    explicit PageFetcher(QObject* parent = nullptr);

    // Starts fetching address; done is called once, later, from the event loop (also for an address
    // that is refused at once).
    void Fetch(const QString& address, Done done);

    // For the tests: a shorter time limit.
    void SetTimeoutForTests(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void Finish(QNetworkReply* reply, const QString& failure, const QByteArray& page, const Done& done);
    QNetworkAccessManager* Manager();

    QNetworkAccessManager* m_manager = nullptr;
    int m_timeoutMs = kTimeoutMs;
};
