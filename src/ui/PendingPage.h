#pragma once

#include <QWidget>

// The place of a page that is not built yet: a short line, so its tab is never a blank area.
class PendingPage : public QWidget
{
    Q_OBJECT
public:
    explicit PendingPage(const QString& title, QWidget* parent = nullptr);
};
