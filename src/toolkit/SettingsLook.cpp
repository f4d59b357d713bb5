#include "toolkit/SettingsLook.h"

#include "store/FontDescription.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace SettingsLook {

QColor Colour(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

QFont Font(const FontDescription& description)
{
    constexpr uint8_t kFixedPitch = 1;
    const QString face = QString::fromUtf8(description.faceName);
    QFont font;
    if (!face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        font = QFont(face);
    else if ((description.pitchAndFamily & 0x03u) == kFixedPitch)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    else
        font = QGuiApplication::font();
    if (description.height != 0)
        font.setPixelSize(std::abs(description.height));
    if (description.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(description.weight, 1, 1000)));
    font.setItalic(description.italic != 0);
    font.setUnderline(description.underline != 0);
    font.setStrikeOut(description.strikeOut != 0);
    return font;
}

void SetEditColours(QWidget* edit, uint32_t text, uint32_t background)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, Colour(text));
    pal.setColor(QPalette::Base, Colour(background));
    edit->setPalette(pal);
}

} // namespace SettingsLook
