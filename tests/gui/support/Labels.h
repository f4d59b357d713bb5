#pragma once

#include <QStringList>

class QWidget;

// The object names of the controls inside page that neither a screen reader nor a keyboard user could
// tell apart: edits, combo boxes and lists without a label (a QLabel whose buddy they are) or an
// accessible name, buttons and check boxes without a caption, and controls that Tab never reaches.
QStringList UnlabelledControls(QWidget* page);
