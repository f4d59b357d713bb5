/*
 * Checks the message box's test mode: answers queued with setNextAnswer come out first in, first
 * out, each call is recorded in shown() with its caption, text and icon, and an empty queue falls
 * back to the escape answer of the buttons offered. init turns test mode on before each case and
 * cleanup turns it off after it, so no case sees another's queue or record. The last case shows
 * that leaving test mode drops both the record and the queue.
 */
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QtTest>

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::setTestMode(true); }
    void cleanup() { MessageBox::setTestMode(false); }

    // The first question offers Yes, No and Cancel yet gets No, because queued answers are handed
    // out in the order they were queued.
    void answersComeFromTheQueueInOrder()
    {
        MessageBox::setNextAnswer(QMessageBox::No);
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        QCOMPARE(MessageBox::question(nullptr, QStringLiteral("Save"), QStringLiteral("Save Changes?"),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
                 QMessageBox::No);
        QCOMPARE(MessageBox::question(nullptr, QStringLiteral("Save"), QStringLiteral("again")), QMessageBox::Cancel);
        QCOMPARE(MessageBox::shown().size(), 2);
        QCOMPARE(MessageBox::shown().first().caption, QStringLiteral("Save"));
        QCOMPARE(MessageBox::shown().first().icon, MessageBox::Icon::Question);
    }

    // When nothing is queued, the expected answer is the button Escape would press: Cancel when it
    // is offered, otherwise No, otherwise Ok.
    void emptyQueueGivesTheEscapeAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
        QTest::newRow("yes/no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
        QTest::newRow("yes/no/cancel") << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                       << int(QMessageBox::Cancel);
    }
    void emptyQueueGivesTheEscapeAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, expected);
        // Buttons travel through the data table as int, so they are cast back to a StandardButton
        // before being wrapped in Buttons.
        const auto answer = MessageBox::show(nullptr, MessageBox::Icon::None, QStringLiteral("c"), QStringLiteral("t"),
                                             MessageBox::Buttons(QMessageBox::StandardButton(buttons)));
        QCOMPARE(int(answer), expected);
    }

    void emptyCaptionIsTheProgramName()
    {
        // plain is given no caption, so the recorded caption is the program name filled in for it.
        MessageBox::plain(nullptr, QStringLiteral("No Site Name specified"));
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Tarn Sitekeep"));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No Site Name specified"));
    }

    void leavingTestModeForgetsAnswers()
    {
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::information(nullptr, QStringLiteral("c"), QStringLiteral("t"));
        MessageBox::setTestMode(false);
        QVERIFY(MessageBox::shown().isEmpty());
        // After test mode is left and entered again the queue is empty, so the question falls back
        // to its escape answer, No.
        MessageBox::setTestMode(true);
        QCOMPARE(MessageBox::question(nullptr, QStringLiteral("c"), QStringLiteral("t")), QMessageBox::No);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_MessageBox.moc"
