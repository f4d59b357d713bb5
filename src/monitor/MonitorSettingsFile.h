#pragma once

#include "store/AppSettings.h"
#include "watch/SiteWatcher.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <string>

// The settings the monitor reads (the "[ Online Monitor ]" keys, the who commands and the anti-idle
// command) from the main program's settings file, read again whenever that file changes, so the
// Monitor page's changes apply without a restart. The monitor never writes the file.
class MonitorSettingsFile : public QObject
{
    Q_OBJECT
public:
    // configDirectory ends with "/".
    explicit MonitorSettingsFile(const std::string& configDirectory, QObject* parent = nullptr);

    const AppSettings& Current() const { return m_settings; }
    // What the watchers need of the settings.
    sitekeep::WatchSettings Watch() const;
    // The window's opacity in percent, kept between 10 and 100 so the window can always be seen.
    int Opacity() const;

    // Reads the file now (the watcher calls it on its own a moment after the file changed).
    void Reload();

signals:
    void Changed();

private:
    void Follow(const QString& path);

    AppSettings m_settings;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
