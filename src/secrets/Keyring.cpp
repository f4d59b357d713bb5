#include "secrets/Keyring.h"

#include "secrets/KeyringUnlock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace sitekeep::secrets {

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

// Site names are bytes as typed: UTF-8 where they are valid UTF-8, Latin-1 otherwise, as the desktop
// program shows them. The same bytes always give the same entry name.
QString Decode(const std::string& bytes)
{
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (text.toUtf8() != QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
        text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text;
}

bool NameReachable(QDBusConnectionInterface* bus, const QString& name)
{
    const QDBusReply<bool> registered = bus->isServiceRegistered(name);
    if (registered.isValid() && registered.value())
        return true;
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

KeyringResult Run(QKeychain::Job* job, std::chrono::milliseconds wait)
{
    KeyringResult result;
    if (!Keyring::ServiceReachable()) {
        delete job;
        result.status = KeyringStatus::NoService;
        return result;
    }
    // A locked keyring asks once, before the job, whether it may be unlocked.
    const KeyringStatus unlocked = KeyringUnlock::Unlock(wait);
    if (unlocked != KeyringStatus::Ok) {
        delete job;
        result.status = unlocked;
        return result;
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never a plain-text file in place of the keyring
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(wait);
    job->start();
    // Paint and timer events only: the window is drawn, but nothing the person clicks runs meanwhile.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The service still holds the job; it deletes itself once it has its answer.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        result.status = KeyringStatus::TimedOut;
        return result;
    }
    result.detail = job->errorString().toStdString();
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = KeyringStatus::Ok;
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) {
            const QByteArray bytes = read->binaryData();
            result.password.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        result.detail.clear();
        break;
    case QKeychain::NoBackendAvailable:
        result.status = KeyringStatus::NoService;
        break;
    case QKeychain::AccessDeniedByUser:
        result.status = KeyringStatus::Locked;
        break;
    default:
        // A lookup in a locked keyring whose prompt was dismissed finds nothing rather than failing.
        result.status = job->error() == QKeychain::EntryNotFound ? KeyringStatus::NotFound : KeyringStatus::Failed;
        if (KeyringUnlock::DefaultCollectionLocked())
            result.status = KeyringStatus::Locked;
        break;
    }
    delete job;
    return result;
}

} // namespace

bool Keyring::ServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    for (const QString& name :
         {kSecretService, QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5")})
        if (NameReachable(bus.interface(), name))
            return true;
    return false;
}

KeyringResult Keyring::Read(const KeyringPlace& place) const
{
    auto* job = new QKeychain::ReadPasswordJob(Decode(place.name));
    job->setKey(Decode(place.key));
    return Run(job, m_wait);
}

KeyringResult Keyring::Write(const KeyringPlace& place, const std::string& password) const
{
    auto* job = new QKeychain::WritePasswordJob(Decode(place.name));
    job->setKey(Decode(place.key));
    const QByteArray bytes(password.data(), static_cast<qsizetype>(password.size()));
    const QString text = QString::fromUtf8(bytes);
    // Text where it is text, so that the keyring's manager shows it; other bytes go as they are.
    if (text.toUtf8() == bytes)
        job->setTextData(text);
    else
        job->setBinaryData(bytes);
    return Run(job, m_wait);
}

KeyringResult Keyring::Remove(const KeyringPlace& place) const
{
    auto* job = new QKeychain::DeletePasswordJob(Decode(place.name));
    job->setKey(Decode(place.key));
    return Run(job, m_wait);
}

std::string DescribeKeyringStatus(const KeyringResult& result)
{
    switch (result.status) {
    case KeyringStatus::Ok:
        return "done";
    case KeyringStatus::NoService:
        return "no keyring service is running (no D-Bus session, or no Secret Service on it)";
    case KeyringStatus::Locked:
        return "the keyring stayed locked (its unlock prompt was cancelled or could not be shown)";
    case KeyringStatus::NotFound:
        return "the keyring has no such entry";
    case KeyringStatus::TimedOut:
        return "the keyring did not answer in time";
    case KeyringStatus::Failed:
        break;
    }
    return "the keyring failed" + (result.detail.empty() ? std::string() : ": " + result.detail);
}

} // namespace sitekeep::secrets
