#pragma once

#include <QString>

// A tooltip that shows its text as it is. Qt renders a tooltip that looks like HTML as rich text, so a
// file named "<h1 style=...>" would show formatted; such a text is escaped inside a paragraph that
// keeps its blanks, any other text is returned unchanged. Every tooltip that carries text from
// outside (names, replies, status texts) goes through this.
QString PlainToolTip(const QString& text);
