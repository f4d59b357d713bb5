#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>

struct FontDescription;
class QWidget;

// How the settings' colours and fonts become Qt's.
namespace SettingsLook {

// A settings colour value 0x00BBGGRR, and back.
QColor Colour(uint32_t colour);
uint32_t ColourValue(const QColor& colour);

// Height (negative: character height in pixels), weight, italic, underline, strike-out and face name.
// A face the system lacks (the old default Fixedsys) falls back to the system's fixed-width font when
// the description asks for a fixed pitch, else to the application font.
QFont Font(const FontDescription& description);
// The other way, for a font chosen in the font chooser: height as the character height in pixels
// (negative), weight, italic, underline, strike-out, face name and whether the pitch is fixed; the
// other items stay as base has them.
FontDescription Description(const QFont& font, const FontDescription& base);

// Text and background colour of an edit field ("controltextcolor", "controlbgcolor").
void SetEditColours(QWidget* edit, uint32_t text, uint32_t background);

} // namespace SettingsLook
