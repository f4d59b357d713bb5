#pragma once

#include <QDateTime>
#include <QString>

// Saving the text of a pane: the default file names and the write.
namespace SessionText {

// "site.year-month-day [hour.minute]" in UTC, numbers without leading zeros: "MySite.2003-5-7 [14.5]".
QString SessionFileName(const QString& siteName, const QDateTime& utc);
// The same without the site: "2003-5-7 [14.5]".
QString ResponseFileName(const QDateTime& utc);
// Writes the text with CR LF line ends, as UTF-8. A file that cannot be created is not written; the
// result says so, but the console reports nothing.
bool Write(const QString& path, const QString& text);

} // namespace SessionText
