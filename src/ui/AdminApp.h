#pragma once

#include <QStringList>
#include <string>

// The application object: prepares the process, finds the configuration directory, runs the main
// window and returns the program's exit code.
class AdminApp
{
public:
    // arguments as QCoreApplication::arguments(); "--config-dir DIR" names the configuration directory.
    int Run(const QStringList& arguments);

    // The directory given with --config-dir (also as --config-dir=DIR); empty when none was given.
    static QString ConfigDirArgument(const QStringList& arguments);

private:
    static bool InitialiseSockets();
};
