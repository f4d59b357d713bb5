/*
 * Sets window titles, sending an empty one out as a single blank.
 */
#include "toolkit/WindowTitle.h"

#include <QWidget>

namespace WindowTitle {

void Set(QWidget* window, const QString& title)
{
    window->setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
}

} // namespace WindowTitle
