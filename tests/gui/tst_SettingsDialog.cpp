/*
 * Drives the settings dialog through Qt Test, with the message box, file dialog, look chooser and
 * sound player in test mode, so that each prompt takes a queued answer and is recorded instead of
 * shown. Every test gets a new temporary directory as the program directory and a default
 * AppSettings from init. It then builds a SettingsDialog over that object, clicks child widgets by
 * object name, and checks the settings object, the saved file or the UserStore in that directory.
 * The last test goes through MainWindow, and a ModalScript answers the dialog that the menu action
 * opens modally; cleanup turns the test modes off again.
 */
#include "gui/support/ModalScript.h"
#include "gui/support/Widgets.h"
#include "store/AppSettings.h"
#include "store/StartPassword.h"
#include "store/TextScrambler.h"
#include "store/UserStore.h"
#include "toolkit/FileDialog.h"
#include "toolkit/LookChooser.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SettingsLook.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SoundPlayer.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/console/CommandButtonBar.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/settings/SettingsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file makes
// the comparison fail on its content instead of stopping the test.
QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicking emits the button's signals at once, so whatever the dialog does in answer, including
// saving and closing, has finished before the caller's next line.
void Click(QWidget* parent, const char* name)
{
    Child<QAbstractButton>(parent, name)->click();
}

// A monospaced face that the machine has, other than the one a test starts from.
// The object names of the widgets that Tab reaches, in the order it reaches them.
QStringList TabOrder(QWidget* window)
{
    // Walks the focus chain from the widget after the window until it comes back round, keeping
    // only widgets whose policy includes Tab focus, so labels and NoFocus widgets do not appear in
    // the list.
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    }
    return names;
}

// The system's fixed-width family is one the font database certainly knows, so a font chosen with
// it keeps that family name through the dialog and into the settings.
QString SomeFixedFace()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's directory along with its settings
        // file, so no test sees another test's files.
        m_dir.reset(new QTemporaryDir);
        // The trailing slash lets file paths be built by plain concatenation, as with m_config +
        // "ding.wav" further down.
        m_config = m_dir->path().toStdString() + "/";
        m_settings = AppSettings();
        m_settings.programDirectory = m_config;
        m_settings.startwithsm = 0;
        // The four hooks share one signature, so they can sit in a single initializer list of
        // function pointers.
        for (auto hook :
             {&MessageBox::setTestMode, &FileDialog::setTestMode, &LookChooser::setTestMode, &SoundPlayer::setTestMode})
            hook(true);
        // Clears the recorded prompts and queued answers, so nothing that one test left behind is
        // taken up by the next.
        MessageBox::clearShown();
        FileDialog::clearAnswers();
        LookChooser::clearAnswers();
        LookChooser::clearShown();
        SoundPlayer::clearPlayed();
    }
    void cleanup()
    {
        for (auto hook :
             {&MessageBox::setTestMode, &FileDialog::setTestMode, &LookChooser::setTestMode, &SoundPlayer::setTestMode})
            hook(false);
    }

    // Saves settings chosen to be hard to keep, opens the dialog and presses OK without touching
    // anything. The file must come back byte for byte. For example, the caption byte 0xE9 is shown
    // as "Café" and must be written back as that one byte, not as UTF-8. The start password,
    // absent before, must now exist as the scramble of an empty string.
    void okWithoutChangesRewritesTheSameBytes()
    {
        // Values that a careless round trip would change: Latin-1 bytes, a font face the machine lacks,
        // a style and an opacity outside their controls' ranges, flags both ways.
        m_settings.buttoncmd[0] = {"SITE MSG %1T caf\xE9", "Caf\xE9"};
        m_settings.buttoncmd[9] = {"@routine.txt", "Routine"};
        m_settings.ccmdshow[9] = {false, true};
        m_settings.mainfont.faceName = "NoSuchFace";
        m_settings.buttonstyle = 9;
        m_settings.opacity = 150;
        m_settings.updatetime = 0;
        m_settings.antiidle = {"NOOP", -5};
        m_settings.debug = true;
        m_settings.traytotray = false;
        m_settings.titelbar = "[ %s ] \xA7";
        QVERIFY(m_settings.SaveSettings());
        const QByteArray before = FileBytes(m_settings.SettingsPath());
        QVERIFY(!UserStore(m_config).ReadValue("StartPwd"));

        SettingsDialog dialog(m_settings);
        QCOMPARE(Child<QLineEdit>(&dialog, "buttonCaptionEdit1")->text(), QStringLiteral("Caf\u00e9"));
        // Style 9 has no box among the seven on the page, so the first box is unchecked.
        QVERIFY(!Child<QCheckBox>(&dialog, "buttonStyleCheckBox1")->isChecked());
        Click(&dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(FileBytes(m_settings.SettingsPath()), before);
        QCOMPARE(UserStore(m_config).ReadValue("StartPwd"),
                 std::optional<std::string>(ScramblePassword("", m_settings.passwordkey)));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Checks the keyboard order, the bounds of the update-time buttons, the exclusive style boxes
    // and a refused OK. It then checks that a second OK applies every edit both to m_settings and
    // to the reloaded file.
    void pageRules()
    {
        m_settings.updatetime = 1;
        m_settings.buttonstyle = 2;
        UserStore registry(m_config);
        QVERIFY(WriteStartPassword(registry, m_settings.passwordkey, "0ld"));
        SettingsDialog dialog(m_settings);
        QCOMPARE(Child<QTabWidget>(&dialog, "settingsTabs")->tabText(3), QStringLiteral("Commands"));
        auto* password = Child<QLineEdit>(&dialog, "startPasswordEdit");
        QCOMPARE(password->text(), QStringLiteral("0ld"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        // The keyboard goes down the misc settings before it reaches the colours.
        const QStringList order = TabOrder(&dialog);
        QVERIFY(order.indexOf(QStringLiteral("startWithSiteManagerCheckBox")) <
                order.indexOf(QStringLiteral("infoTextEdit")));
        QVERIFY(order.indexOf(QStringLiteral("infoTextEdit")) <
                order.indexOf(QStringLiteral("serverTextColourButton")));
        QVERIFY(order.indexOf(QStringLiteral("buttonCaptionEdit1")) <
                order.indexOf(QStringLiteral("buttonCommandEdit2")));

        auto* time = Child<QLineEdit>(&dialog, "updateTimeEdit");
        // Down at 1 leaves 1, so 1 is the lowest the buttons reach; from there Up, Up, Down gives
        // 2.
        Click(&dialog, "updateTimeDownButton");
        QCOMPARE(time->text(), QStringLiteral("1"));
        Click(&dialog, "updateTimeUpButton");
        Click(&dialog, "updateTimeUpButton");
        Click(&dialog, "updateTimeDownButton");
        QCOMPARE(time->text(), QStringLiteral("2"));

        Click(&dialog, "buttonStyleCheckBox4");
        // The style boxes work like radio buttons: after clicking box 4, every other box from 1 to
        // 7 is unchecked.
        for (int style = 1; style <= 7; ++style)
            QCOMPARE(
                Child<QCheckBox>(&dialog, qPrintable(QStringLiteral("buttonStyleCheckBox%1").arg(style)))->isChecked(),
                style == 4);

        Child<QSlider>(&dialog, "opacitySlider")->setValue(40);
        QCOMPARE(Child<QLineEdit>(&dialog, "opacityEdit")->text(), QStringLiteral("40"));
        Child<QLineEdit>(&dialog, "antiIdleIntervalEdit")->setText(QStringLiteral("abc"));
        Child<QLineEdit>(&dialog, "updateIntervalEdit")->setText(QStringLiteral("14"));
        Click(&dialog, "startPasswordCheckBox");
        password->setText(QStringLiteral("n\u00e9w"));

        // A glFTPD command left empty is refused, and nothing is stored yet.
        auto* users = Child<QLineEdit>(&dialog, "usersCommandEdit");
        users->clear();
        Click(&dialog, "okButton");
        // The refused OK leaves the result Rejected and copies nothing, which is why buttonstyle
        // is still 2 at this point.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Every SITE command of the Commands page needs a name."));
        QCOMPARE(m_settings.buttonstyle, 2);
        users->setText(QStringLiteral("USERS2"));
        Click(&dialog, "okButton");

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_settings.updatetime, 2);
        QCOMPARE(m_settings.buttonstyle, 4);
        QCOMPARE(m_settings.opacity, 40);
        QCOMPARE(m_settings.antiidle.interval, 0); // a non-number reads 0
        QCOMPARE(m_settings.updatecheckinterval, 14);
        QCOMPARE(m_settings.userscommand, std::string("USERS2"));
        QVERIFY(m_settings.StartPwdCheck);
        AppSettings reloaded;
        reloaded.programDirectory = m_config;
        QVERIFY(reloaded.LoadSettings());
        QVERIFY(reloaded.StartPwdCheck);
        QCOMPARE(reloaded.buttonstyle, 4);
        // "néw" typed in the field comes back from the store as UTF-8 bytes, with é as C3 A9.
        QCOMPARE(ReadStartPassword(registry, m_settings.passwordkey), std::optional<std::string>("n\xC3\xA9w"));
    }

    // Choosers answer from queued values. A null value acts as Cancel and leaves that setting as
    // it was. Colours are stored as 0x00BBGGRR: the default server colour 0x800000 reaches the
    // chooser as QColor(0, 0, 128), and the chosen red QColor(255, 0, 0) comes back as 0x0000FF.
    void choosersThroughTheirHooks()
    {
        SettingsDialog dialog(m_settings);
        LookChooser::setNextColour(QColor(255, 0, 0));
        Click(&dialog, "serverTextColourButton");
        LookChooser::setNextColour(std::nullopt); // Cancel
        Click(&dialog, "ownTextColourButton");
        QCOMPARE(LookChooser::shown().size(), 2);
        QCOMPARE(LookChooser::shown()[0].caption, QStringLiteral("Server Text Colour"));
        QCOMPARE(LookChooser::shown()[0].colour, QColor(0, 0, 128));

        QFont chosen(SomeFixedFace());
        chosen.setPixelSize(17);
        chosen.setWeight(QFont::Bold);
        chosen.setItalic(true);
        LookChooser::setNextFont(chosen);
        Click(&dialog, "mainFontButton");
        LookChooser::setNextFont(std::nullopt);
        Click(&dialog, "browserFontButton");

        FileDialog::setNextAnswer(QStringLiteral("/usr/bin/less"));
        Click(&dialog, "externalViewerBrowseButton");
        QCOMPARE(Child<QLineEdit>(&dialog, "externalViewerEdit")->text(), QStringLiteral("/usr/bin/less"));
        const QString wav = QString::fromStdString(m_config + "ding.wav");
        // An empty file is enough for Play to pass the existence check. The player only records
        // the path, so played() lists it once; the missing file adds nothing and shows a message
        // instead.
        QFile(wav).open(QIODevice::WriteOnly);
        FileDialog::setNextAnswer(wav);
        Click(&dialog, "connectSoundBrowseButton");
        QCOMPARE(FileDialog::shown().last().filter, QStringLiteral("Wav files (*.wav);;All files (*)"));
        Click(&dialog, "connectSoundPlayButton");
        QCOMPARE(SoundPlayer::played(), QStringList{wav});
        Child<QLineEdit>(&dialog, "newUploaderSoundEdit")->setText(QStringLiteral("/no/such.wav"));
        Click(&dialog, "newUploaderSoundPlayButton");
        QCOMPARE(SoundPlayer::played().size(), 1);
        QVERIFY(MessageBox::lastShown().text.contains(QStringLiteral("does not exist")));

        // Nothing reaches the settings before OK.
        QCOMPARE(m_settings.servertextcolor, 0x800000u);
        Click(&dialog, "okButton");
        QCOMPARE(m_settings.servertextcolor, 0x0000FFu);
        QCOMPARE(m_settings.owntextcolor, 0xFF0000u);
        QCOMPARE(m_settings.mainfont.faceName, SomeFixedFace().toStdString());
        // A pixel size is stored as a negative height, so 17 px becomes -17; Bold is stored as
        // weight 700 and italic as 1.
        QCOMPARE(m_settings.mainfont.height, -17);
        QCOMPARE(m_settings.mainfont.weight, 700);
        QCOMPARE(m_settings.mainfont.italic, uint8_t{1});
        // The browser font's chooser was cancelled, so that font keeps its default.
        QCOMPARE(m_settings.bresponsefont, AppSettings().bresponsefont);
        QCOMPARE(m_settings.externalviewer, std::string("/usr/bin/less"));
        QCOMPARE(m_settings.soundcon, wav.toStdString());
    }

    // A directory put in place of the settings file makes the save fail. OK still accepts, reports
    // the failure in a message box and keeps the edited title bar for the rest of the run.
    void anUnwritableSettingsFileIsReported()
    {
        QVERIFY(QDir().mkpath(QString::fromStdString(m_settings.SettingsPath()))); // a directory in its place
        SettingsDialog dialog(m_settings);
        Child<QLineEdit>(&dialog, "titleBarEdit")->setText(QStringLiteral("[ %s ]"));
        Click(&dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(MessageBox::lastShown().text.startsWith(QStringLiteral("The settings could not be saved in")));
        QCOMPARE(m_settings.titelbar, std::string("[ %s ]")); // in force for the run all the same
    }

    // The settings are saved first so the window starts from a file in the test directory. The
    // script's handler edits the dialog while the action holds it open modally; Answered counts
    // the handlers that have run.
    void theConsoleTakesColoursFontsAndButtonsAtOnce()
    {
        QVERIFY(m_settings.SaveSettings());
        MainWindow window(m_config, m_config);
        QVERIFY(window.Initialise());
        window.show();
        QAction* action = window.Menus()->Actions().settings;
        QVERIFY(action->isEnabled());

        QFont chosen(SomeFixedFace());
        chosen.setPixelSize(19);
        ModalScript script;
        script.Add("SettingsDialog", [&](QWidget* dialog) {
            LookChooser::setNextColour(QColor(10, 20, 30));
            Click(dialog, "backgroundColourButton");
            LookChooser::setNextFont(chosen);
            Click(dialog, "mainFontButton");
            Child<QLineEdit>(dialog, "buttonCommandEdit1")->setText(QStringLiteral("SITE WHO"));
            Child<QLineEdit>(dialog, "buttonCaptionEdit1")->setText(QStringLiteral("Who"));
            Click(dialog, "buttonStyleCheckBox5");
            Click(dialog, "okButton");
        });
        action->trigger();
        QCOMPARE(script.Answered(), 1);

        ReplyPaneWidget* pane = window.Layout()->ConsolePane();
        // After one OK, the console pane's background, font family and pixel size have changed,
        // and command button 1 is visible with skin 5 and caption "Who", with no restart.
        QCOMPARE(pane->palette().color(QPalette::Base), QColor(10, 20, 30));
        QCOMPARE(pane->font().family(), chosen.family());
        QCOMPARE(pane->font().pixelSize(), 19);
        SkinButton* button = window.Console()->Buttons().SkinnedButton(1);
        QVERIFY(button->isVisible());
        QCOMPARE(button->Skin(), 5);
        QCOMPARE(button->ShownText(), QStringLiteral("Who"));

        // Escape discards the edits.
        script.Add("SettingsDialog", [&](QWidget* dialog) {
            Child<QLineEdit>(dialog, "buttonCaptionEdit1")->setText(QStringLiteral("Gone"));
            // Escape rejects the dialog, so the caption typed before it never reaches the window's
            // settings.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action->trigger();
        QCOMPARE(script.Answered(), 2);
        QCOMPARE(window.Settings().buttoncmd[0].caption, std::string("Who"));
    }

private:
    // Rebuilt by init for each test, together with m_config and m_settings.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_config;
    AppSettings m_settings;
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_SettingsDialog.moc"
