#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every file chooser of the program goes through here, so the GUI tests can answer them. In test mode
// no chooser is shown: each call is recorded and answered from the queue of next answers; an empty
// answer, or an empty queue, is Cancel.
class FileDialog
{
public:
    enum class Kind
    {
        Open,
        Save,
        Directory
    };

    struct Shown
    {
        Kind kind = Kind::Open;
        QString caption;
        QString fileName; // the proposed name or path
        QString filter;
    };

    // An existing file; empty when cancelled.
    static QString open(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter);
    // A file to write, after asking before an existing file is overwritten; empty when cancelled.
    static QString save(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter);
    // An existing directory, starting at directory; empty when cancelled.
    static QString directory(QWidget* parent, const QString& caption, const QString& directory);

    // Test hook.
    static void setTestMode(bool on);
    static void setNextAnswer(const QString& path);
    static void clearAnswers();
    static QList<Shown> shown();
    static void clearShown();

private:
    static QString ask(QWidget* parent, Kind kind, const QString& caption, const QString& fileName,
                       const QString& filter);
};
