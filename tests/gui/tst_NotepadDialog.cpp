/*
 * Runs NotepadDialog's modal loop with MessageBox and FileDialog in test mode, so both answer from
 * queues and record what was asked. Each case queues its answers and adds a ModalScript step that
 * edits the builder and leaves it by a button or a menu action. It then calls Run, which blocks
 * until the step ends the dialog. The data-driven case walks the Save Changes? paths and checks
 * whether the dialog closed and whether the file was written. The other cases cover an unmodified
 * close, where the file choosers start, a failed save, and Open, New and Save As.
 */
#include "gui/support/ModalScript.h"
#include "store/AppSettings.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "ui/popups/NotepadDialog.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

// The command builder's "Save Changes?" paths, driven inside its modal loop.
class TestNotepadDialog : public QObject
{
    Q_OBJECT
private:
    // Returns the file's bytes, or a marker that matches no expected content when the file cannot
    // be opened.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void Edit(QWidget* modal, const QString& text)
    {
        // Typing goes through key events at the end of the text, so the editor sees real edits and
        // the builder counts as modified.
        auto* edit = modal->findChild<QPlainTextEdit*>(QStringLiteral("builderEdit"));
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return); // the builder takes new lines, it is no OK key
            QTest::keyClicks(edit, lines[i]);
        }
    }
    static void Trigger(QWidget* modal, const char* action)
    {
        // Actions are looked up by object name; a missing one fails the check with that name in
        // the message.
        auto* found = modal->findChild<QAction*>(QString::fromLatin1(action));
        QVERIFY2(found != nullptr, action);
        found->trigger();
    }

    // m_dir lasts for the whole test object, so each data row needs its own file name, numbered by
    // m_run.
    QTemporaryDir m_dir;
    // m_settings is shared by every case, so a change one case makes stays for the cases after it.
    AppSettings m_settings;
    int m_run = 0;

private slots:
    void init()
    {
        // Both queues and both records are emptied before each case, so shown().first() always
        // belongs to the case being run.
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        MessageBox::clearAnswers();
        FileDialog::setTestMode(true);
        FileDialog::clearAnswers();
        FileDialog::clearShown();
    }
    void cleanup()
    {
        MessageBox::setTestMode(false);
        FileDialog::setTestMode(false);
    }

    // Each row: how the window is left, the answer to "Save Changes?", the file chooser's answer, and
    // what must follow.
    void saveChangesPaths_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("chooserAnswers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK, Yes: Save As")
            << QStringLiteral("okButton") << int(QMessageBox::Yes) << true << true << true;
        // No chooser answer is queued here, so the chooser comes back cancelled and the dialog
        // stays open with nothing written.
        QTest::newRow("OK, Yes, chooser cancelled: stays open")
            << QStringLiteral("okButton") << int(QMessageBox::Yes) << false << false << false;
        QTest::newRow("OK, No") << QStringLiteral("okButton") << int(QMessageBox::No) << false << true << false;
        QTest::newRow("OK, Cancel") << QStringLiteral("okButton") << int(QMessageBox::Cancel) << false << false
                                    << false;
        QTest::newRow("Cancel, Yes, never saved: asks for a file")
            << QStringLiteral("cancelButton") << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow("Cancel, No") << QStringLiteral("cancelButton") << int(QMessageBox::No) << false << true << false;
        QTest::newRow("Exit, Cancel") << QStringLiteral("exitAction") << int(QMessageBox::Cancel) << false << false
                                      << false;
    }
    void saveChangesPaths()
    {
        QFETCH(QString, leaveBy);
        QFETCH(int, answer);
        QFETCH(bool, chooserAnswers);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        // A fresh path for each row, since a file written by an earlier row would make this row's
        // exists check pass.
        const QString path = m_dir.filePath(QStringLiteral("cmds-%1").arg(++m_run));
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        if (chooserAnswers)
            FileDialog::setNextAnswer(path);

        NotepadDialog builder;
        bool stillOpen = false;
        ModalScript script;
        script.Add([&](QWidget* modal) {
            Edit(modal, QStringLiteral("SITE WHO"));
            if (leaveBy.endsWith(QStringLiteral("Action")))
                Trigger(modal, leaveBy.toLatin1().constData());
            else
                ModalScript::Click(modal, leaveBy.toLatin1().constData());
            // Visibility right after leaving tells whether the dialog closed; if it is still open,
            // a queued No answers the second Save Changes? raised by Cancel, so Run can return.
            stillOpen = modal->isVisible();
            if (stillOpen) {
                MessageBox::setNextAnswer(QMessageBox::No);
                ModalScript::Click(modal, "cancelButton");
            }
        });
        builder.Run(m_settings);
        // first() is the question asked on leaving; a later one can only come from the step's own
        // Cancel.
        QCOMPARE(MessageBox::shown().first().caption, QStringLiteral("Save"));
        QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Save Changes?"));
        QCOMPARE(!stillOpen, closes);
        QCOMPARE(QFile::exists(path), written);
        if (written)
            QCOMPARE(Read(path), QByteArray("SITE WHO"));
    }

    void unmodifiedClosesWithoutAsking()
    {
        NotepadDialog builder;
        ModalScript script;
        script.Add([](QWidget* modal) { ModalScript::Click(modal, "okButton"); });
        builder.Run(m_settings);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void choosersStartWhereButtonsLookAndAFailedSaveSaysWhy()
    {
        // "@file" reads from the configuration directory, so a new file is proposed there.
        const QString directory = m_dir.path() + QStringLiteral("/");
        // The directory ends with a slash, and each chooser's starting name is compared with
        // exactly this string.
        m_settings.programDirectory = directory.toStdString();
        // A path inside a folder that does not exist, so the save fails and an error message
        // follows.
        const QString unwritable = m_dir.filePath(QStringLiteral("no-such-folder/cmds"));
        NotepadDialog builder;
        ModalScript script;
        script.Add([&](QWidget* modal) {
            Trigger(modal, "openAction"); // cancelled
            QCOMPARE(FileDialog::shown().last().fileName, directory);
            Edit(modal, QStringLiteral("SITE WHO"));
            FileDialog::setNextAnswer(unwritable);
            Trigger(modal, "saveAsAction");
            QCOMPARE(FileDialog::shown().last().fileName, directory);
            // Only one message, the failed save's error, because Open was triggered before any
            // edit and asked nothing.
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Save"));
            QVERIFY2(MessageBox::lastShown().text.startsWith(QStringLiteral("Could not save ") + unwritable),
                     qPrintable(MessageBox::lastShown().text));
            // The text stays modified after the failed save, so leaving with Cancel asks again,
            // and the queued No lets the dialog close.
            QVERIFY(builder.Modified());
            MessageBox::setNextAnswer(QMessageBox::No);
            ModalScript::Click(modal, "cancelButton");
        });
        builder.Run(m_settings);
        QCOMPARE(script.Answered(), 1);
    }

    void openNewAndSaveAs()
    {
        const QString source = m_dir.filePath(QStringLiteral("weekly"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The source has CRLF line ends; the editor shows them as plain newlines and Save As
            // writes CRLF again, as the final Read of copy checks.
            file.write("SITE WHO\r\nfeof\r\n");
        }
        const QString copy = m_dir.filePath(QStringLiteral("weekly2"));
        NotepadDialog builder;
        ModalScript script;
        script.Add([&](QWidget* modal) {
            auto* edit = modal->findChild<QPlainTextEdit*>(QStringLiteral("builderEdit"));
            Edit(modal, QStringLiteral("scratch"));
            FileDialog::setNextAnswer(source);
            Trigger(modal, "openAction"); // no question: the file replaces the text
            QCOMPARE(edit->toPlainText(), QStringLiteral("SITE WHO\nfeof\n"));
            QVERIFY(!builder.Modified());
            QCOMPARE(builder.CurrentPath(), source);

            // Save As cancelled keeps the path and the modified flag.
            Edit(modal, QStringLiteral("SITE SWHO\n"));
            Trigger(modal, "saveAsAction");
            QVERIFY(builder.Modified());
            QCOMPARE(builder.CurrentPath(), source);
            // The cancelled chooser was offered the current path as its starting name.
            QCOMPARE(FileDialog::shown().last().fileName, source);

            FileDialog::setNextAnswer(copy);
            Trigger(modal, "saveAsAction");
            QVERIFY(!builder.Modified());

            // New empties the text and clears the modified flag but keeps the last saved path as
            // CurrentPath.
            Trigger(modal, "newAction");
            QVERIFY(edit->toPlainText().isEmpty());
            QVERIFY(!builder.Modified());
            QCOMPARE(builder.CurrentPath(), copy);
            ModalScript::Click(modal, "cancelButton");
        });
        builder.Run(m_settings);
        // No question at any point: Open replaced the unsaved scratch text without asking, and the
        // final Cancel left an unmodified builder.
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(Read(copy), QByteArray("SITE WHO\r\nfeof\r\nSITE SWHO\r\n"));
        // The source is untouched, since Save As wrote only to copy.
        QCOMPARE(Read(source), QByteArray("SITE WHO\r\nfeof\r\n"));
    }
};

QTEST_MAIN(TestNotepadDialog)
#include "tst_NotepadDialog.moc"
