#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// Minimise to the tray ("traytotray"): the window hides and a tray icon with the tray menu stands for
// it; activating the icon brings the window back.
class MainTray : public QObject
{
    Q_OBJECT
public:
    MainTray(QWidget* window, QMenu* menu, QObject* parent = nullptr);

    // Hides the window into the tray. Where the desktop has no tray the window stays a normal minimised
    // window, or it could not be found again; returns whether it went to the tray.
    bool HideToTray(const QString& tooltip);
    void Restore();
    bool IsInTray() const { return m_inTray; }

    // "Tarn Sitekeep v.0.9" with "\nConnected To: " and the site, or " - Not Connected".
    static QString Tooltip(bool siteKnown, const QString& siteName);

    // The tray icon, made on first use with the window's icon.
    QSystemTrayIcon* Icon();

private:
    QWidget* m_window;
    QMenu* m_menu;
    QSystemTrayIcon* m_icon = nullptr;
    bool m_inTray = false;
};
