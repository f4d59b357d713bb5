/*
 * Hides the main window into the system tray and brings it back. HideToTray makes the icon through
 * Icon on first use, gives it the tooltip and hides the window; a click or double-click on the
 * icon, or a direct call to Restore, shows the window again and hides the icon. m_inTray makes
 * Restore do nothing unless the window went to the tray.
 */
#include "ui/MainTray.h"

#include "toolkit/ByteText.h"
#include "toolkit/PlainToolTip.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

MainTray::MainTray(QWidget* window, QMenu* menu, QObject* parent) : QObject(parent), m_window(window), m_menu(menu) {}

QString MainTray::Tooltip(bool siteKnown, const QString& siteName)
{
    QString tip = QStringLiteral("Tarn Sitekeep v.") + QStringLiteral(SITEKEEP_VERSION);
    if (siteKnown)
        return tip + QStringLiteral("\nConnected To: ") + siteName;
    return tip + QStringLiteral(" - Not Connected");
}

QSystemTrayIcon* MainTray::Icon()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(m_window->windowIcon(), this);
        m_icon->setObjectName(QStringLiteral("trayIcon"));
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                Restore();
        });
    }
    return m_icon;
}

bool MainTray::HideToTray(const QString& tooltip)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    QSystemTrayIcon* icon = Icon();
    // Set again on every hide, so an icon the window took after the tray icon was made still
    // shows.
    icon->setIcon(m_window->windowIcon());
    icon->setToolTip(PlainToolTip(ByteText::Line(tooltip))); // the title names the site
    icon->show();
    m_inTray = true;
    m_window->hide();
    return true;
}

void MainTray::Restore()
{
    // Guards calls such as Exit's, which restore whether or not the window is in the tray.
    if (!m_inTray)
        return;
    m_inTray = false;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    if (m_icon)
        m_icon->hide();
}
