#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Plays a sound file in the background (the monitor's sounds, tried from the settings). Wave files
// play through Qt Multimedia's sound effect, which needs no media back end, only an audio device. A
// file that is missing or cannot be played is said in a message box.
//
// In test mode nothing is played: the paths are recorded, so tests need no sound device.
class SoundPlayer
{
public:
    static void play(QWidget* parent, const QString& path);
    // The same without a message box: for sounds that events play while nobody pressed anything (the
    // monitor's), where one box per event would pile up. False when the file does not exist.
    static bool playQuietly(const QString& path);

    // Test hook.
    static void setTestMode(bool on);
    static QStringList played();
    static void clearPlayed();
};
