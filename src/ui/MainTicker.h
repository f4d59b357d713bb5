#pragma once

#include "net/AntiIdleCounter.h"
#include "store/TitleText.h"

#include <QObject>
#include <QTimer>

struct AppSettings;
class CFtpControl;
class CWaitObserver;
class ElapsedCounter;
class QLineEdit;
class QWidget;

// The main window's one-second timer: the anti-idle command, the info field and the title.
class CMainTicker : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kIdleTitle = "Tarn Sitekeep %U Version: %V";

    CMainTicker(QWidget* window, QLineEdit* infoEdit, CFtpControl& ftp, AppSettings& settings,
                const ElapsedCounter& clock, QObject* parent = nullptr);

    void SetWaitObserver(const CWaitObserver* observer) { m_waitObserver = observer; }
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
    CFtpControl& m_ftp;
    AppSettings& m_settings;
    const ElapsedCounter& m_clock;
    const CWaitObserver* m_waitObserver = nullptr;
    CAntiIdleCounter m_antiIdle;
    QTimer m_timer;
};
