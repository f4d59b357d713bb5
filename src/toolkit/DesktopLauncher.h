#pragma once

#include <QList>
#include <QString>

// Hands a file to another program: a named program started directly with the file as its one argument
// (never through a shell, so no character of the name is interpreted), or the desktop's default
// application for the file. In test mode nothing is started: each call is recorded and succeeds.
class DesktopLauncher
{
public:
    struct Launch
    {
        QString program; // empty: the default application
        QString file;
    };

    // True when the program was started.
    static bool startProgram(const QString& program, const QString& file);
    // True when the desktop took the request.
    static bool openFile(const QString& file);

    // Test hook.
    static void setTestMode(bool on);
    static QList<Launch> launched();
    static void clearLaunched();
};
