#pragma once

#include <QStringList>

class QWidget;

// The captions of the buttons and labels shown on page that are narrower than their text, so that a
// user would read only part of them (at the page's present size).
QStringList CutCaptions(QWidget* page);
