#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>

struct FontDescription;
class QWidget;

// How the settings' colours and fonts become Qt's.
namespace SettingsLook {

// A settings colour value 0x00BBGGRR.
QColor Colour(uint32_t colour);

// Height (negative: character height in pixels), weight, italic, underline, strike-out and face name.
// A face the system lacks (the old default Fixedsys) falls back to the system's fixed-width font when
// the description asks for a fixed pitch, else to the application font.
QFont Font(const FontDescription& description);

// Text and background colour of an edit field ("controltextcolor", "controlbgcolor").
void SetEditColours(QWidget* edit, uint32_t text, uint32_t background);

} // namespace SettingsLook
