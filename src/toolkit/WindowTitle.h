#pragma once

#include <QString>

class QWidget;

namespace WindowTitle {

// Sets a window's title. An empty title stays empty on screen: given no text, the platform would show
// the program's file name instead, so an empty title goes out as one blank.
void Set(QWidget* window, const QString& title);

} // namespace WindowTitle
