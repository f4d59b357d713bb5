#pragma once

#include <QLatin1String>
#include <QLineEdit>
#include <QPushButton>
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

// The text of the edit field of parent with that name, and typing into it.
inline QString EditText(QWidget* parent, const char* name)
{
    return Child<QLineEdit>(parent, name)->text();
}

inline void SetEditText(QWidget* parent, const char* name, const QString& text)
{
    Child<QLineEdit>(parent, name)->setText(text);
}

inline void ClickButton(QWidget* parent, const char* name)
{
    Child<QPushButton>(parent, name)->click();
}
