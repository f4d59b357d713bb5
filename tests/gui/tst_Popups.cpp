/*
 * Drives the program's modal popups through a ModalScript that answers each dialog while it is
 * open, then checks what the caller gets back. Each script.Add queues one handler before the
 * blocking Run or Show call. The handler finds the dialog's widgets by object name, checks them
 * and presses a button, and the test then compares the returned dialog code and Text() or
 * Checked(). The countdown case uses a QTimer instead, because that window has no buttons to press
 * and only a close after the count ends lets Show return.
 */
#include "gui/support/ModalScript.h"
#include "store/AppSettings.h"
#include "ui/popups/Popup.h"
#include "ui/popups/PopupDialog.h"
#include "ui/popups/PopupText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

class TestPopups : public QObject
{
    Q_OBJECT
private slots:
    // Runs one PopupDialog twice. The first run is accepted after typing over the prompt. The
    // second is cancelled after typing, which shows that Rejected leaves Text() empty even when
    // text was entered.
    void inputPopupStartsSelectedAndCancelGivesNothing()
    {
        AppSettings settings;
        settings.controlbgcolor = 0x00102030; // R 0x30, G 0x20, B 0x10
        PopupDialog popup;
        ModalScript script;
        // The handler is queued before Run, because Run blocks in the dialog until a button is
        // pressed; the script hands the open dialog to the handler.
        script.Add([](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("inputEdit"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("New user"));
            // The third argument of Run becomes the edit's starting text, and all of it starts
            // selected.
            QCOMPARE(edit->selectedText(), QStringLiteral("name"));
            // The Base role of the edit's palette takes the control background setting, with the
            // channels ordered as the setting's comment gives them.
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10));
            QTest::keyClicks(edit, QStringLiteral("joe")); // replaces the selected prompt
            ModalScript::Click(modal, "okButton");
        });
        // Run returns the dialog code as an int, so the enum is converted before comparing.
        QCOMPARE(popup.Run(QStringLiteral("New user"), settings, QStringLiteral("name")), int(QDialog::Accepted));
        QCOMPARE(popup.Text(), QStringLiteral("joe"));

        script.Add([](QWidget* modal) {
            // An empty title is shown empty; the platform would put the program's file name there.
            QVERIFY(!modal->windowTitle().isEmpty());
            // The title is not empty but is blank once trimmed, so the dialog fills an empty title
            // with whitespace.
            QVERIFY(modal->windowTitle().trimmed().isEmpty());
            ModalScript::Type(modal, "inputEdit", QStringLiteral("typed"));
            ModalScript::Click(modal, "cancelButton");
        });
        // Typing happened before the cancel, so an empty Text() here comes from the rejection
        // itself.
        QCOMPARE(popup.Run(QString(), settings, QStringLiteral("x")), int(QDialog::Rejected));
        QVERIFY(popup.Text().isEmpty());
        // One handler ran for each Run call; a dialog that never opened would leave this count
        // below 2.
        QCOMPARE(script.Answered(), 2);
    }

    // The same input goes into a numeric popup and a plain one. The numeric popup drops every
    // character that is not a digit, so "1a2-b 3" keeps only 1, 2 and 3, while the plain popup
    // keeps it whole.
    void numericPopupRefusesLetters_data()
    {
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numeric") << true << QStringLiteral("1a2-b 3") << QStringLiteral("123");
        QTest::newRow("text") << false << QStringLiteral("1a2-b 3") << QStringLiteral("1a2-b 3");
    }
    void numericPopupRefusesLetters()
    {
        QFETCH(bool, numeric);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        AppSettings settings;
        Popup popup;
        ModalScript script;
        script.Add([typed](QWidget* modal) {
            ModalScript::Type(modal, "inputEdit", typed);
            ModalScript::Click(modal, "okButton");
        });
        // The fourth argument is the numeric flag from the data row, and the popup starts with no
        // text.
        QCOMPARE(popup.Show(QStringLiteral("Nuke"), QStringLiteral("Multiplier"), settings, numeric, QString(), false,
                            false, QString()),
                 int(QDialog::Accepted));
        QCOMPARE(popup.Text(), expected);
    }

    // Giving a check-box caption shows the box with that caption, ticked, and with the starting
    // text "3" selected; unticking it makes Checked() false. A second Show on the same Popup with
    // an empty caption and false flags must hide the box again.
    void labelledPopupCheckBoxOnlyWhenAsked()
    {
        AppSettings settings;
        Popup popup;
        ModalScript script;
        script.Add([](QWidget* modal) {
            auto* check = modal->findChild<QCheckBox*>(QStringLiteral("reuseCheckBox"));
            QVERIFY(check->isVisible());
            QCOMPARE(check->text(), QStringLiteral("Use for all"));
            QVERIFY(check->isChecked());
            QCOMPARE(modal->findChild<QLineEdit*>(QStringLiteral("inputEdit"))->selectedText(), QStringLiteral("3"));
            check->setChecked(false);
            ModalScript::Click(modal, "okButton");
        });
        popup.Show(QStringLiteral("Nuke"), QStringLiteral("Multiplier"), settings, true, QStringLiteral("Use for all"),
                   true, true, QStringLiteral("3"));
        // OK was pressed without typing, so Text() is still the starting text.
        QVERIFY(!popup.Checked());
        QCOMPARE(popup.Text(), QStringLiteral("3"));

        script.Add([](QWidget* modal) {
            QVERIFY(!modal->findChild<QCheckBox*>(QStringLiteral("reuseCheckBox"))->isVisible());
            ModalScript::Click(modal, "okButton");
        });
        popup.Show(QStringLiteral("Wipe"), QStringLiteral("Sure?"), settings, false, QString(), false, false,
                   QString());
    }

    // Show(text, title, 3) counts down in the title, once a second. A 50 ms timer tries every way
    // of closing while RemainingSeconds() is above zero, then closes the window normally once it
    // reaches zero, which is what lets Show return.
    void countdownWindowCannotCloseEarly()
    {
        PopupText window;
        QStringList titles;
        int refusedWhileCounting = 0;
        // The title is appended only when it differs from the last one, so many 50 ms samples
        // collapse into one entry per countdown step.
        auto record = [&] {
            if (titles.isEmpty() || titles.last() != window.windowTitle())
                titles << window.windowTitle();
        };
        QTimer watcher;
        watcher.setInterval(50);
        QObject::connect(&watcher, &QTimer::timeout, &window, [&] {
            record();
            if (window.RemainingSeconds() > 0) {
                // Every way out is refused while the seconds run.
                window.close();
                window.reject();
                // The close call, reject and the Escape key are tried in turn; if the window is
                // still visible after all three, the attempt counts as refused.
                QTest::keyClick(&window, Qt::Key_Escape);
                if (window.isVisible())
                    ++refusedWhileCounting;
            } else {
                // The count has ended, so this close is expected to end Show.
                window.close();
            }
        });
        watcher.start();
        window.Show(QStringLiteral("line one\nline two"), QStringLiteral("Public Message"), 3);
        // The final plain title can appear between two samples, so it is recorded once more after
        // Show returns.
        record();
        QVERIFY(refusedWhileCounting > 0);
        // While counting, the title carries " : n" with the seconds left; at zero only the plain
        // title remains.
        QCOMPARE(titles, (QStringList{QStringLiteral("Public Message : 3"), QStringLiteral("Public Message : 2"),
                                      QStringLiteral("Public Message : 1"), QStringLiteral("Public Message")}));
        QCOMPARE(window.findChild<QPlainTextEdit*>(QStringLiteral("messageEdit"))->toPlainText(),
                 QStringLiteral("line one\nline two"));
    }
};

QTEST_MAIN(TestPopups)
#include "tst_Popups.moc"
