#pragma once

#include <QDialog>
#include <QString>

// The About window: the program's name and version, the Qt version it runs on, its copyright holder and
// licence, and the configuration directory, where its settings and site files are kept.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(const QString& configDirectory, QWidget* parent = nullptr);
};
