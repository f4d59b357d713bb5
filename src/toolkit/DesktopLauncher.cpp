/*
 * Hands files to other programs in one of two ways: it starts a program detached with the file as
 * its sole argument, or it asks the desktop to open the file as a local-file URL. A process-wide
 * static Hook switches both calls to recording in test mode, where launched reads the record and
 * clearLaunched empties it.
 */
#include "toolkit/DesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

struct Hook
{
    bool testMode = false;
    QList<DesktopLauncher::Launch> launched;
};

Hook& hook()
{
    static Hook instance;
    return instance;
}

} // namespace

bool DesktopLauncher::startProgram(const QString& program, const QString& file)
{
    if (hook().testMode) {
        hook().launched.append(Launch{program, file});
        return true;
    }
    return QProcess::startDetached(program, {file});
}

bool DesktopLauncher::openFile(const QString& file)
{
    if (hook().testMode) {
        // An empty program marks a default-application open in the record.
        hook().launched.append(Launch{QString(), file});
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void DesktopLauncher::setTestMode(bool on)
{
    hook().testMode = on;
}

QList<DesktopLauncher::Launch> DesktopLauncher::launched()
{
    return hook().launched;
}

void DesktopLauncher::clearLaunched()
{
    hook().launched.clear();
}
