/*
 * Converts between the stored settings values and Qt types: packed colours both ways, a stored
 * font description to a QFont and back, and edit colours onto a widget's palette.
 */
#include "toolkit/SettingsLook.h"

#include "store/FontDescription.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace SettingsLook {

// The low byte is red: 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is
// ignored.
QColor Colour(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

uint32_t ColourValue(const QColor& colour)
{
    // Only red, green and blue are packed, so alpha is lost on the way back.
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
           (static_cast<uint32_t>(colour.blue()) << 16);
}

namespace {

// The low two bits of pitchAndFamily hold the pitch; the other bits are kept untouched in
// Description.
constexpr uint8_t kFixedPitch = 1;
constexpr uint8_t kVariablePitch = 2;
constexpr uint8_t kPitchMask = 0x03;

} // namespace

QFont Font(const FontDescription& description)
{
    const QString face = QString::fromUtf8(description.faceName);
    QFont font;
    // The face is matched without regard to case against the installed families.
    if (!face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        font = QFont(face);
    else if ((description.pitchAndFamily & kPitchMask) == kFixedPitch)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    else
        font = QGuiApplication::font();
    // The sign only says which height is meant; either way it becomes a pixel size, so height -16
    // and 16 both give 16 pixels, and 0 keeps the chosen font's size.
    if (description.height != 0)
        font.setPixelSize(std::abs(description.height));
    if (description.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(description.weight, 1, 1000)));
    font.setItalic(description.italic != 0);
    font.setUnderline(description.underline != 0);
    font.setStrikeOut(description.strikeOut != 0);
    return font;
}

FontDescription Description(const QFont& font, const FontDescription& base)
{
    // QFontInfo reports the font actually matched, so size and pitch describe what is on screen
    // rather than what was requested.
    const QFontInfo info(font);
    FontDescription description = base;
    description.height = -info.pixelSize();
    description.weight = font.weight();
    description.italic = font.italic() ? 1 : 0;
    description.underline = font.underline() ? 1 : 0;
    description.strikeOut = font.strikeOut() ? 1 : 0;
    description.faceName = font.family().toStdString();
    const uint8_t pitch = info.fixedPitch() ? kFixedPitch : kVariablePitch;
    // Only the pitch bits change: a base of 0x31 with a variable-pitch font gives 0x32.
    description.pitchAndFamily = static_cast<uint8_t>((base.pitchAndFamily & ~kPitchMask) | pitch);
    return description;
}

void SetEditColours(QWidget* edit, uint32_t text, uint32_t background)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, Colour(text));
    pal.setColor(QPalette::Base, Colour(background));
    edit->setPalette(pal);
}

} // namespace SettingsLook
