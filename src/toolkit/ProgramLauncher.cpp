/*
 * Starts a program detached, or in test mode records the program and arguments in a shared list
 * and reports success. Turning test mode off leaves the record as it is; only clearLaunched
 * empties it.
 */
#include "toolkit/ProgramLauncher.h"

#include <QProcess>

namespace {

struct Hook
{
    bool testMode = false;
    QList<ProgramLauncher::Launch> launched;
};

Hook& hook()
{
    static Hook instance;
    return instance;
}

} // namespace

bool ProgramLauncher::start(const QString& program, const QStringList& arguments)
{
    if (hook().testMode) {
        hook().launched.append(Launch{program, arguments});
        return true;
    }
    // The started program is not tied to this process and keeps running after it exits; false when
    // it could not be started.
    return QProcess::startDetached(program, arguments);
}

void ProgramLauncher::setTestMode(bool on)
{
    hook().testMode = on;
}

QList<ProgramLauncher::Launch> ProgramLauncher::launched()
{
    return hook().launched;
}

void ProgramLauncher::clearLaunched()
{
    hook().launched.clear();
}
