#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Starts other programs: the program is started directly with its arguments, never through a shell, so
// no character of an argument (a file name from a server) is interpreted. Opening a file or an address
// with the desktop's default application is UrlOpener's. In test mode nothing is started: each call is
// recorded and succeeds.
class ProgramLauncher
{
public:
    struct Launch
    {
        QString program;
        QStringList arguments;
    };

    // True when the program was started.
    static bool start(const QString& program, const QStringList& arguments);

    // Test hook.
    static void setTestMode(bool on);
    static QList<Launch> launched();
    static void clearLaunched();
};
