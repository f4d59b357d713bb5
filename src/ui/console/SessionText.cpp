/*
 * Builds the default names for saved pane text from a UTC time, and writes that text with CR LF
 * line ends.
 */
#include "ui/console/SessionText.h"

#include <QSaveFile>

namespace SessionText {

QString ResponseFileName(const QDateTime& utc)
{
    const QDateTime t = utc.toUTC();
    return QStringLiteral("%1-%2-%3 [%4.%5]")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour())
        .arg(t.time().minute());
}

QString SessionFileName(const QString& siteName, const QDateTime& utc)
{
    return siteName + QLatin1Char('.') + ResponseFileName(utc);
}

bool Write(const QString& path, const QString& text)
{
    if (path.isEmpty())
        return false;
    QByteArray bytes = text.toUtf8();
    bytes.replace("\n", "\r\n");
    QSaveFile file(path);
    // QSaveFile replaces the file at path only on commit, so a failed open or short write leaves
    // any earlier file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace SessionText
