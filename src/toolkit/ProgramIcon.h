#pragma once

#include <QIcon>

// The program's icon, a keep with a console prompt, in every size drawn for it: the same PNGs that
// the install puts in the hicolor theme, built into the program as resources.
QIcon ProgramIcon();

// The sizes ProgramIcon holds, in pixels.
QList<int> ProgramIconSizes();
