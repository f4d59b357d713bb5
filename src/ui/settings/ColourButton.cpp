/*
 * Shows one 0x00BBGGRR settings colour as a swatch icon and a tooltip on its button. A click runs
 * Choose, which opens the chooser on the working colour and sends an accepted pick back through
 * SetColour, so the icon, the tooltip and the stored value change together.
 */
#include "ui/settings/ColourButton.h"

#include "toolkit/LookChooser.h"
#include "toolkit/SettingsLook.h"

#include <QPainter>
#include <QPixmap>

ColourButton::ColourButton(const QString& caption, const char* objectName, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(QLatin1String(objectName));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &ColourButton::Choose);
}

void ColourButton::SetColour(uint32_t colour)
{
    m_colour = colour;
    QPixmap swatch(16, 16);
    swatch.fill(SettingsLook::Colour(colour));
    // The temporary painter ends with this statement, so the border is on the pixmap before it
    // becomes the icon.
    QPainter(&swatch).drawRect(0, 0, 15, 15);
    setIcon(QIcon(swatch));
    const QColor shown = SettingsLook::Colour(colour);
    setToolTip(QStringLiteral("%1: red %2, green %3, blue %4")
                   .arg(text())
                   .arg(shown.red())
                   .arg(shown.green())
                   .arg(shown.blue()));
}

void ColourButton::Choose()
{
    if (std::optional<QColor> chosen = LookChooser::colour(window(), text(), SettingsLook::Colour(m_colour)))
        SetColour(SettingsLook::ColourValue(*chosen));
}
