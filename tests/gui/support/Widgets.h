#pragma once

#include <QLatin1String>
#include <QWidget>
#include <QtGlobal>

// The child of parent with the given object name and kind; a missing one ends the test run, since
// every later step would only report the same gap.
template <typename T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}
