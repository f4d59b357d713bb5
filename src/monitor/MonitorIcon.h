#pragma once

#include <QIcon>

// The monitor's own icon (a watchtower with people online) in every size drawn for it, built in.
QIcon MonitorIcon();
