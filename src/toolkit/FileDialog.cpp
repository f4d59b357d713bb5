/*
 * Routes the three chooser kinds through ask, which either shows the matching static QFileDialog
 * chooser or, in test mode, records the request in a process-wide Hook and answers it from a FIFO
 * queue. Tests switch on test mode, queue paths with setNextAnswer and read shown afterwards.
 * Neither the queue nor the record clears itself between tests.
 */
#include "toolkit/FileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace {

struct Hook
{
    bool testMode = false;
    QQueue<QString> answers;
    QList<FileDialog::Shown> shown;
};

Hook& hook()
{
    static Hook instance;
    return instance;
}

} // namespace

QString FileDialog::ask(QWidget* parent, Kind kind, const QString& caption, const QString& fileName,
                        const QString& filter)
{
    Hook& h = hook();
    if (h.testMode) {
        h.shown.append(Shown{kind, caption, fileName, filter});
        // Answers are used in the order they were queued. An empty queue gives an empty string,
        // which callers read as Cancel.
        return h.answers.isEmpty() ? QString() : h.answers.dequeue();
    }
    if (kind == Kind::Open)
        return QFileDialog::getOpenFileName(parent, caption, fileName, filter);
    if (kind == Kind::Directory)
        return QFileDialog::getExistingDirectory(parent, caption, fileName);
    // QFileDialog asks before overwriting unless told not to.
    return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
}

QString FileDialog::open(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter)
{
    return ask(parent, Kind::Open, caption, fileName, filter);
}

QString FileDialog::save(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter)
{
    return ask(parent, Kind::Save, caption, fileName, filter);
}

QString FileDialog::directory(QWidget* parent, const QString& caption, const QString& directory)
{
    // The filter is left empty because the directory chooser has no use for it.
    return ask(parent, Kind::Directory, caption, directory, QString());
}

void FileDialog::setTestMode(bool on)
{
    hook().testMode = on;
}

void FileDialog::setNextAnswer(const QString& path)
{
    hook().answers.enqueue(path);
}

void FileDialog::clearAnswers()
{
    hook().answers.clear();
}

QList<FileDialog::Shown> FileDialog::shown()
{
    return hook().shown;
}

void FileDialog::clearShown()
{
    hook().shown.clear();
}
