/*
 * Talks to the Secret Service on the session bus to learn whether its default collection is
 * locked, and to unlock it through the service's prompt. Unlock calls the service's Unlock method.
 * A reply naming a prompt object means the person must answer, so a KeyringUnlock object is
 * connected to that prompt's Completed signal, the prompt is shown, and a local event loop runs
 * until Completed arrives or the timer runs out. Completed records whether the prompt was
 * dismissed and ends the loop; the lock state is checked again at the end.
 */
#include "secrets/KeyringUnlock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>

namespace sitekeep::secrets {

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kDefaultCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");
// Each blocking bus call waits at most 10000 ms (10 seconds).
constexpr int kCallMs = 10000;

QDBusMessage Call(const QString& path, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(kService, path, interface, method);
}

} // namespace

bool KeyringUnlock::DefaultCollectionLocked()
{
    QDBusMessage get =
        Call(kDefaultCollection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(get, QDBus::Block, kCallMs);
    // A failed call (no Secret Service, no such collection) reads as unlocked, so Unlock gives Ok
    // under another keyring service.
    return reply.isValid() && reply.value().variant().toBool();
}

KeyringStatus KeyringUnlock::Unlock(std::chrono::milliseconds wait)
{
    if (!DefaultCollectionLocked())
        return KeyringStatus::Ok;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage unlock = Call(QStringLiteral("/org/freedesktop/secrets"),
                               QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Unlock"));
    unlock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kDefaultCollection)});
    const QDBusMessage reply = bus.call(unlock, QDBus::Block, kCallMs);
    // The reply carries the objects unlocked at once and a prompt path; any other reply counts as
    // Locked.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return KeyringStatus::Locked;
    const QString prompt = qdbus_cast<QDBusObjectPath>(reply.arguments().at(1)).path();
    // No prompt is needed here; the lock state alone decides.
    if (prompt.isEmpty() || prompt == QStringLiteral("/"))
        return DefaultCollectionLocked() ? KeyringStatus::Locked : KeyringStatus::Ok;

    KeyringUnlock waiter;
    const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
    // The connection is made before the prompt is shown, so a quick Completed signal cannot be
    // missed.
    if (!bus.connect(kService, prompt, promptInterface, QStringLiteral("Completed"), &waiter,
                     SLOT(Completed(bool, QDBusVariant))))
        return KeyringStatus::Locked;
    QEventLoop loop;
    QObject::connect(&waiter, &KeyringUnlock::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // This timer bounds the whole wait for the person, separately from kCallMs.
    timer.start(wait);
    // No parent window to name: the keyring shows its prompt on its own.
    QDBusMessage show = Call(prompt, promptInterface, QStringLiteral("Prompt"));
    show << QString();
    // An asynchronous call, so the loop below starts at once and receives the Completed signal.
    bus.asyncCall(show, kCallMs);
    // Paint and timer events only, as every keyring wait: the window stays drawn behind the prompt.
    if (!waiter.m_completed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Disconnecting before return keeps a late Completed signal from reaching the waiter, which
    // lives on this stack frame.
    bus.disconnect(kService, prompt, promptInterface, QStringLiteral("Completed"), &waiter,
                   SLOT(Completed(bool, QDBusVariant)));
    if (!waiter.m_completed) {
        // The prompt still open after a timeout is dismissed, without waiting for the answer.
        bus.asyncCall(Call(prompt, promptInterface, QStringLiteral("Dismiss")), kCallMs);
        return KeyringStatus::TimedOut;
    }
    // Even a prompt that was answered gives Ok only when the collection really is unlocked now.
    return waiter.m_dismissed || DefaultCollectionLocked() ? KeyringStatus::Locked : KeyringStatus::Ok;
}

void KeyringUnlock::Completed(bool dismissed, const QDBusVariant&)
{
    // The flags are set before the signal, so the checks after the loop see them.
    m_completed = true;
    m_dismissed = dismissed;
    emit finished();
}

} // namespace sitekeep::secrets
