#pragma once

#include <QList>
#include <QUrl>

// Every address the program hands to the desktop's default application (a web page for the browser, a
// file fetched for viewing) goes through here, so GUI tests never start one. In test mode nothing is opened: each
// address is recorded and the call succeeds.
class UrlOpener
{
public:
    // False when the desktop has nothing that opens it.
    static bool open(const QUrl& url);

    // Test hook.
    static void setTestMode(bool on);
    static QList<QUrl> opened();
    static void clearOpened();
};
