/*
 * Opens addresses through QDesktopServices, or in test mode only records them in one process-wide
 * hook that the test calls read and clear.
 */
#include "toolkit/UrlOpener.h"

#include <QDesktopServices>

namespace {

struct Hook
{
    bool testMode = false;
    QList<QUrl> opened;
};

Hook& hook()
{
    static Hook instance;
    return instance;
}

} // namespace

bool UrlOpener::open(const QUrl& url)
{
    Hook& h = hook();
    if (h.testMode) {
        h.opened.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setTestMode(bool on)
{
    hook().testMode = on;
}

QList<QUrl> UrlOpener::opened()
{
    return hook().opened;
}

void UrlOpener::clearOpened()
{
    hook().opened.clear();
}
