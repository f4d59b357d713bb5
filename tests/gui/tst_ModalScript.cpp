/*
 * Exercises ModalScript's failure paths. A modal of a class that no step names is rejected with a
 * warning while the step stays queued. A dialog opened more times than there are steps takes one
 * step per showing and is rejected once none remain. Steps are added before exec opens the modal,
 * because exec blocks until a step or the script ends it.
 */
#include "gui/support/ModalScript.h"

#include <QDialog>
#include <QMessageBox>
#include <QtTest>

// The script stands between the GUI tests and a hang: these cases show the paths that passing tests
// never take.
class TestModalScript : public QObject
{
    Q_OBJECT
private slots:
    void windowOfAnotherClassIsRejectedAndTheStepWaits()
    {
        ModalScript script(200);
        QStringList answered;
        script.Add("QMessageBox", [&answered](QWidget* modal) {
            answered << modal->windowTitle();
            static_cast<QDialog*>(modal)->accept();
        });
        QDialog stray;
        stray.setWindowTitle(QStringLiteral("stray"));
        // ignoreMessage must come before exec so the expected warning is consumed rather than
        // failing the test; the text must match exactly, quoted title included.
        QTest::ignoreMessage(QtWarningMsg, "ModalScript: no step answered the modal QDialog \"stray\"; rejecting it");
        QCOMPARE(stray.exec(), int(QDialog::Rejected));
        QCOMPARE(script.Answered(), 0);
        QCOMPARE(script.Remaining(), 1);

        QMessageBox expected;
        expected.setWindowTitle(QStringLiteral("expected"));
        // The step that waited through the stray dialog now answers this QMessageBox by accepting
        // it, which is why Remaining drops to zero only here.
        QCOMPARE(expected.exec(), int(QDialog::Accepted));
        QCOMPARE(answered, QStringList{QStringLiteral("expected")});
        QCOMPARE(script.Remaining(), 0);
    }

    void windowShownAgainTakesTheNextStepUntilNoneIsLeft()
    {
        ModalScript script(200);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("again"));
        // Steps added without a class name answer whatever modal comes next; done(7) shows that a
        // step's result code reaches exec unchanged.
        script.Add([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        script.Add([](QWidget* modal) { static_cast<QDialog*>(modal)->done(7); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.exec(), 7);
        QTest::ignoreMessage(QtWarningMsg, "ModalScript: no step answered the modal QDialog \"again\"; rejecting it");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(script.Answered(), 2);
    }
};

QTEST_MAIN(TestModalScript)
#include "tst_ModalScript.moc"
