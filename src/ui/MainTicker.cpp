#include "ui/MainTicker.h"

#include "clock/SessionClock.h"
#include "net/FtpControl.h"
#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/WaitObserver.h"

#include <QLineEdit>
#include <QWidget>

MainTicker::MainTicker(QWidget* window, QLineEdit* infoEdit, FtpControl& ftp, AppSettings& settings,
                       const ElapsedCounter& clock, const SessionClock& session, QObject* parent)
    : QObject(parent), m_window(window), m_infoEdit(infoEdit), m_ftp(ftp), m_settings(settings), m_clock(clock),
      m_session(session)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &MainTicker::Tick);
}

void MainTicker::Start()
{
    m_antiIdle.Reset();
    m_timer.start();
}

void MainTicker::Tick()
{
    // While a command waits for its reply the timer still runs (the window keeps painting), but the
    // connection is busy: no anti-idle command, and the title keeps saying what the program waits for.
    const bool busy = m_ftp.IsBusy();
    // A server that closes an idle connection (often with a "421" first) is noticed within a second.
    if (!busy && m_ftp.m_connected)
        m_ftp.PollIdle();
    if (!busy && m_ftp.m_connected && m_ftp.m_antiIdle != 0) {
        if (m_antiIdle.Tick(m_settings.antiidle.interval, m_settings.antiidle.command))
            m_ftp.SendCommandUnrecorded(m_settings.antiidle.command, true, false);
    }
    UpdateInfo();
    if (!busy && !(m_waitObserver && m_waitObserver->IsShowingWait()))
        UpdateTitle();
}

TitleValues MainTicker::Values() const
{
    TitleValues v;
    const ElapsedCounter::Fields online = m_session.m_onlineTime.Read();
    const ElapsedCounter::Fields idle = m_session.m_idleTime.Read();
    const ElapsedCounter::Fields now = m_clock.Read();
    v.onlineMinute = online.minute;
    v.onlineSecond = online.second;
    v.idleMinute = idle.minute;
    v.idleSecond = idle.second;
    v.antiIdleInterval = m_settings.antiidle.interval;
    v.antiIdleCounter = m_antiIdle.Count();
    v.siteName = m_ftp.m_siteName;
    v.year = now.year;
    v.month = now.month + 1;
    v.day = now.day;
    v.hour = now.hour;
    v.minute = now.minute;
    v.second = now.second;
    return v;
}

QString MainTicker::Title() const
{
    const std::string format = m_ftp.m_connected ? m_settings.titelbar : std::string(kIdleTitle);
    return ByteText::Line(ExpandTitle(format, Values())); // the title names the site
}

QString MainTicker::InfoText() const
{
    return ByteText::Decode(ExpandInfoText(m_settings.InfoStr, Values()));
}

void MainTicker::UpdateTitle()
{
    const QString title = Title();
    if (m_window->windowTitle() != title)
        m_window->setWindowTitle(title);
}

void MainTicker::UpdateInfo()
{
    if (m_settings.InfoStr.empty()) {
        m_infoEdit->hide();
        return;
    }
    const QString text = InfoText();
    if (m_infoEdit->text() != text)
        m_infoEdit->setText(text);
    m_infoEdit->show();
}
