#include "monitor/MonitorIcon.h"

#include "toolkit/ProgramIcon.h"

// The resources sit in a static library: naming their initialiser keeps the linker from dropping them.
static void InitialiseMonitorIconResources()
{
    Q_INIT_RESOURCE(MonitorIcon);
}

QIcon MonitorIcon()
{
    InitialiseMonitorIconResources();
    QIcon icon;
    for (int size : ProgramIconSizes())
        icon.addFile(QStringLiteral(":/monitor-icons/%1.png").arg(size), QSize(size, size));
    return icon;
}
