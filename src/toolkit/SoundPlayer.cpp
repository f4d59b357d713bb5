/*
 * Plays sound files without blocking, or in test mode records their paths in a shared list. Both
 * play and playQuietly check that the file exists first and then go through Start, which creates
 * one sound effect per call that deletes itself once it has finished or failed. Only play reports
 * problems, in a message box.
 */
#include "toolkit/SoundPlayer.h"

#include "toolkit/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <functional>

namespace {

struct Hook
{
    bool testMode = false;
    QStringList played;
};

Hook& hook()
{
    static Hook instance;
    return instance;
}

void SayNotPlayable(QWidget* parent, const QString& path, const QString& why)
{
    MessageBox::warning(parent, QStringLiteral("Sound"), QStringLiteral("The sound file\n%1\n%2").arg(path, why));
}

// One effect per sound, gone when it has played or failed; a second press plays alongside.
void Start(const QString& path, const std::function<void()>& failed)
{
    // Parented to the application, not the caller's widget, so the sound keeps playing if that
    // window closes.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, failed] {
        // Loading is asynchronous: the status later turns Ready, which starts playback, or Error,
        // which frees the effect and runs the failure callback.
        if (effect->status() == QSoundEffect::Error) {
            effect->deleteLater();
            if (failed)
                failed();
        } else if (effect->status() == QSoundEffect::Ready) {
            effect->play();
        }
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // Play ends when playing turns false, and the effect is freed then.
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    // The source is set only after both connections exist, so no status change is missed.
    effect->setSource(QUrl::fromLocalFile(path));
}

} // namespace

void SoundPlayer::play(QWidget* parent, const QString& path)
{
    if (path.isEmpty())
        return;
    // This check comes before the test-mode branch, so a missing file shows a warning in test mode
    // too.
    if (!QFileInfo(path).isFile()) {
        SayNotPlayable(parent, path, QStringLiteral("does not exist."));
        return;
    }
    Hook& h = hook();
    if (h.testMode) {
        h.played.append(path);
        return;
    }
    // The failure arrives later; if the window is gone by then, QPointer is null and the box opens
    // without a parent.
    QPointer<QWidget> owner(parent);
    Start(path, [owner, path] {
        SayNotPlayable(owner, path, QStringLiteral("could not be played (a wave file and a sound device are needed)."));
    });
}

bool SoundPlayer::playQuietly(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    Hook& h = hook();
    if (h.testMode)
        h.played.append(path);
    else
        Start(path, {});
    // True means playback was started; a later decoding or device failure is silent.
    return true;
}

void SoundPlayer::setTestMode(bool on)
{
    hook().testMode = on;
}

QStringList SoundPlayer::played()
{
    return hook().played;
}

void SoundPlayer::clearPlayed()
{
    hook().played.clear();
}
