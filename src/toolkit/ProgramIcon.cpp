#include "toolkit/ProgramIcon.h"

// The resources sit in a static library: naming their initialiser keeps the linker from dropping them.
static void InitialiseIconResources()
{
    Q_INIT_RESOURCE(ProgramIcon);
}

QList<int> ProgramIconSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QIcon ProgramIcon()
{
    InitialiseIconResources();
    QIcon icon;
    for (int size : ProgramIconSizes())
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}
