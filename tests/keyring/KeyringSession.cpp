/*
 * Test helpers that act on the session's Secret Service from outside the program under test. Site
 * builds a loopback SiteEntry with passive mode on. Look asks secret-tool for an entry by its two
 * attributes and picks the label and secret out of the tool's output. Lock calls the Secret
 * Service's Lock method for the default collection over the session bus. Unlock starts a
 * replacement gnome-keyring-daemon that unlocks with a password taken from the environment.
 */
#include "keyring/KeyringSession.h"

#include "support/Process.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariant>

namespace sitekeep::test {

SiteEntry KeyringSession::Site(const std::string& name, const std::string& password, const std::string& user,
                               const std::string& port)
{
    SiteEntry site;
    site.name = name;
    site.ip = "127.0.0.1";
    site.port = port;
    site.user = user;
    site.passw = password;
    site.ftpd = "glFTPD";
    site.passive = 1;
    return site;
}

std::optional<KeyringSession::Seen> KeyringSession::Look(const secrets::KeyringPlace& place)
{
    // QtKeychain keeps the key as the attribute "user" and the entry's name as "server".
    const ProcessResult found =
        RunProcess({"/usr/bin/secret-tool", "search", "--all", "user", place.key, "server", place.name}, {},
                   std::chrono::seconds(20));
    // Any nonzero exit from the search is treated as no entry, not as an empty Seen.
    if (found.exitCode != 0)
        return std::nullopt;
    Seen seen;
    // secret-tool writes the label and the secret to standard output, the attributes to standard error.
    for (const std::string& line : CompleteLines(found.out + found.err)) {
        // Each line is matched by prefix at position 0, and the offsets 8 and 9 are the lengths of
        // "label = " and "secret = ". A last line without LF is dropped by CompleteLines.
        if (line.rfind("label = ", 0) == 0)
            seen.label = line.substr(8);
        else if (line.rfind("secret = ", 0) == 0)
            seen.secret = line.substr(9);
    }
    // Output without a label line is taken to hold no entry.
    if (seen.label.empty())
        return std::nullopt;
    return seen;
}

bool KeyringSession::Lock()
{
    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    lock << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"))});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(lock, QDBus::Block, 10000);
    // True only for a normal method reply; an error reply or no answer within 10 s gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool KeyringSession::Unlock()
{
    // printf passes the password from the SITEKEEP_TEST_KEYRING_PASSWORD variable to the daemon's
    // standard input. The password text therefore never appears in an argument list.
    const ProcessResult replaced =
        RunProcess({"/bin/bash", "-c",
                    "printf %s \"$SITEKEEP_TEST_KEYRING_PASSWORD\" | gnome-keyring-daemon --replace --unlock "
                    "--components=secrets --daemonize"},
                   {}, std::chrono::seconds(20));
    return replaced.exitCode == 0;
}

} // namespace sitekeep::test
