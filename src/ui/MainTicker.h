#pragma once

#include "commands/AntiIdleCounter.h"
#include "store/TitleText.h"

#include <QObject>
#include <QTimer>

struct AppSettings;
class FtpControl;
class WaitObserver;
class ElapsedCounter;
class SessionClock;
class QLineEdit;
class QWidget;

// The main window's one-second timer: a look at the idle connection, the anti-idle command, the info
// field and the title.
class MainTicker : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kIdleTitle = "Tarn Sitekeep %U Version: %V";

    MainTicker(QWidget* window, QLineEdit* infoEdit, FtpControl& ftp, AppSettings& settings,
               const ElapsedCounter& clock, const SessionClock& session, QObject* parent = nullptr);

    void SetWaitObserver(const WaitObserver* observer) { m_waitObserver = observer; }
    void Start();
    void Stop() { m_timer.stop(); }
    void Tick();

    // Title from "titelbar" when connected, else the idle format.
    void UpdateTitle();
    void UpdateInfo();
    void ResetAntiIdle() { m_antiIdle.Reset(); }
    int AntiIdleCount() const { return m_antiIdle.Count(); }

    TitleValues Values() const;
    QString Title() const;
    QString InfoText() const;

private:
    QWidget* m_window;
    QLineEdit* m_infoEdit;
    FtpControl& m_ftp;
    AppSettings& m_settings;
    const ElapsedCounter& m_clock;
    const SessionClock& m_session;
    const WaitObserver* m_waitObserver = nullptr;
    AntiIdleCounter m_antiIdle;
    QTimer m_timer;
};
