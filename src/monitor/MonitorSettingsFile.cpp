#include "monitor/MonitorSettingsFile.h"

#include <QFileInfo>
#include <algorithm>

MonitorSettingsFile::MonitorSettingsFile(const std::string& configDirectory, QObject* parent) : QObject(parent)
{
    m_settings.programDirectory = configDirectory;
    m_settings.LoadSettings();
    // The program writes the file through a temporary file and a rename: the file watched is then
    // gone, so the directory is watched too, and the file taken up again after each change. A burst of
    // changes is read once.
    m_settle.setSingleShot(true);
    m_settle.setInterval(150);
    connect(&m_settle, &QTimer::timeout, this, &MonitorSettingsFile::Reload);
    const QString path = QString::fromStdString(m_settings.SettingsPath());
    m_watcher.addPath(QString::fromStdString(configDirectory));
    Follow(path);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this, path] {
        if (!m_watcher.files().contains(path) && QFileInfo::exists(path))
            m_settle.start();
    });
}

void MonitorSettingsFile::Follow(const QString& path)
{
    if (QFileInfo::exists(path) && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
}

void MonitorSettingsFile::Reload()
{
    AppSettings fresh;
    fresh.programDirectory = m_settings.programDirectory;
    fresh.LoadSettings();
    Follow(QString::fromStdString(fresh.SettingsPath()));
    // A file that cannot be read now (being replaced) keeps what was read before.
    if (fresh.settingsUnreadable)
        return;
    m_settings = std::move(fresh);
    emit Changed();
}

sitekeep::WatchSettings MonitorSettingsFile::Watch() const
{
    sitekeep::WatchSettings watch;
    watch.updateSeconds = std::max(1, m_settings.updatetime);
    watch.who = {m_settings.swhocommand, m_settings.whocommand};
    watch.antiIdleCommand = m_settings.antiidle.command;
    watch.antiIdleInterval = m_settings.antiidle.interval;
    return watch;
}

int MonitorSettingsFile::Opacity() const
{
    return std::clamp(m_settings.opacity, 10, 100);
}
