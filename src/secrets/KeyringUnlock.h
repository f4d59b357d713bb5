#pragma once

#include "secrets/Keyring.h"

#include <QDBusVariant>
#include <QObject>
#include <chrono>

namespace sitekeep::secrets {

// Unlocks the Secret Service's default collection through the service's own prompt, once, before a
// keyring call: QtKeychain would otherwise look an entry up twice (as text, then as bytes) and a
// cancelled prompt would show twice and read as "no such entry". Cancel at the prompt gives Locked.
class KeyringUnlock : public QObject
{
    Q_OBJECT
public:
    // Ok when the collection is unlocked (or there is none to unlock: another keyring service); Locked
    // when the prompt was cancelled or could not be shown; TimedOut when nobody answered within wait.
    static KeyringStatus Unlock(std::chrono::milliseconds wait);
    // Whether the default collection is locked now.
    static bool DefaultCollectionLocked();

signals:
    void finished();

private slots:
    void Completed(bool dismissed, const QDBusVariant& result);

private:
    bool m_completed = false;
    bool m_dismissed = true;
};

} // namespace sitekeep::secrets
