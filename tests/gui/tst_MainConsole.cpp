/*
 * Tests the command console inside the real main window against a simulator started once for the
 * whole test case. Each test gets a new temporary config holding two command buttons, a new window
 * built from that config, and a live connection whose logon commands have been drained. Each test
 * then types, clicks or triggers menu actions and compares the commands the simulator recorded.
 * Message and file dialogs are in test mode for the whole run, and scripted modals handle any
 * dialog a test opens.
 */
#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"
#include "support/SampleSites.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SkinButton.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/console/CommandButtonBar.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/console/ResponseWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The console as it sits in the real main window, against the simulator.
class TestMainConsole : public QObject
{
    Q_OBJECT
private:
    // Started once in initTestCase and kept across tests; each test drains its recorded commands
    // so tests stay independent.
    std::unique_ptr<Simulator> m_sim;
    // A fresh config directory per test, replaced in init so each window starts from the settings
    // written there.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;

private slots:
    // Test modes for message and file dialogs stay on until cleanupTestCase, so no real dialog
    // blocks the run.
    void initTestCase()
    {
        QVERIFY2(Simulator::Available(), "the simulator is missing");
        m_sim = std::make_unique<Simulator>();
        m_sim->RecordCommands();
        QVERIFY2(m_sim->Start(), qPrintable(m_sim->Error()));
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
    }
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        const std::string config = m_config->path().toStdString() + "/";
        AppSettings settings;
        settings.programDirectory = config;
        // Button style 4 shows the skinned buttons; only command slots 0 and 6 are filled, so
        // every other button stays hidden.
        settings.startwithsm = 0;
        settings.buttonstyle = 4;
        settings.buttoncmd[0] = {"SITE USER %1T", "User"};
        settings.buttoncmd[6] = {"SITE TIME", "Time"};
        // Settings must be saved before the window is built from the same directory, or the window
        // would start without these buttons.
        QVERIFY(settings.SaveSettings());
        m_window = std::make_unique<MainWindow>(config, m_config->path().toStdString() + "/");
        QVERIFY(m_window->Initialise());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        QVERIFY(m_window->Connections()->ConnectTo(sitekeep::test::DemoSite("Sim", m_sim->Port()), false));
        // Drops the logon commands so that each test sees only its own traffic.
        m_sim->NewCommands();
    }
    void cleanup()
    {
        // Disconnecting and then destroying the window before draining keeps leftover commands out
        // of the next test.
        m_window->Disconnect();
        m_window.reset();
        m_sim->NewCommands();
    }
    void cleanupTestCase()
    {
        MessageBox::setTestMode(false);
        FileDialog::setTestMode(false);
    }

    void enterSendsTheCommandLineAndRefreshesAfterUserCommands()
    {
        std::vector<std::array<bool, 3>> refreshed;
        // Records the user, group and connection flags each time the glFTPD list refresher is
        // called; returning true reports success.
        m_window->Connections()->SetListRefresher(sitekeep::Daemon::GlFtpd, [&](bool u, bool g, bool c) {
            refreshed.push_back({u, g, c});
            return true;
        });
        QComboBox* line = m_window->Layout()->CommandLine();
        line->setFocus();
        QTest::keyClicks(line->lineEdit(), QStringLiteral("who"));
        QTest::keyClick(line->lineEdit(), Qt::Key_Return);
        // Return and the keypad Enter each send the line, so "who" goes out twice, each time with
        // SITE in front.
        QTest::keyClick(line->lineEdit(), Qt::Key_Enter); // the keypad's Enter does the same
        line->clearEditText();
        QTest::keyClicks(line->lineEdit(), QStringLiteral("deluser nobody"));
        QTest::keyClick(line->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_sim->NewCommands(), (QStringList{QStringLiteral("SITE who"), QStringLiteral("SITE who"),
                                                    QStringLiteral("SITE deluser nobody")}));
        // The two identical "who" lines make one history item, so there are three items with the
        // newest first.
        QCOMPARE(line->count(), 3);
        QCOMPARE(line->itemText(0), QStringLiteral("deluser nobody"));
        // Only the user command deluser asks for a refresh, and it asks for all three lists; "who"
        // asks for none.
        QCOMPARE(refreshed, (std::vector<std::array<bool, 3>>{{true, true, true}}));
        QVERIFY(m_window->Layout()->ConsolePane()->Text().contains(QStringLiteral("SITE deluser nobody\n")));

        // Enter elsewhere does not send the command line.
        m_window->Layout()->ConsolePane()->setFocus();
        QTest::keyClick(m_window->Layout()->ConsolePane(), Qt::Key_Return);
        QVERIFY(m_sim->NewCommands().isEmpty());
    }

    void buttonsSitInTheWindowAndRunTheirTemplates()
    {
        // Buttons count from 1, so SkinnedButton(1) is settings slot 0 ("User") and
        // SkinnedButton(7) is slot 6 ("Time").
        CommandButtonBar& buttons = m_window->Console()->Buttons();
        QVERIFY(m_window->Layout()->CommandButtonArea()->isAncestorOf(&buttons));
        QVERIFY(buttons.SkinnedButton(1)->isVisible());
        QVERIFY(buttons.SkinnedButton(7)->isVisible());
        QVERIFY(!buttons.PlainButton(1)->isVisible());
        QVERIFY(!buttons.SkinnedButton(2)->isVisible());
        QComboBox* line = m_window->Layout()->CommandLine();
        line->setEditText(QStringLiteral("demo extra"));
        // The template's %1T takes the first word of the command line here, so "demo extra" gives
        // "SITE USER demo", and focus goes back to the line.
        QTest::mouseClick(buttons.SkinnedButton(1), Qt::LeftButton);
        QCOMPARE(m_sim->NewCommands(), QStringList{QStringLiteral("SITE USER demo")});
        QVERIFY(line->lineEdit()->hasFocus());
    }

    void responseTabsTakeTheButtonPlaceWhileNoButtonIsShown()
    {
        MainLayout* layout = m_window->Layout();
        QWidget* area = layout->CommandButtonArea();
        // Everything above the buttons, then the response tabs.
        auto placed = [layout] {
            layout->layout()->activate();
            return QList<QRect>{layout->PageTabs()->geometry(), layout->CommandLine()->parentWidget()->geometry(),
                                layout->InfoEdit()->geometry(), layout->ResponseTabs()->geometry()};
        };
        const QSize windowSize = m_window->size();
        const QList<QRect> withButtons = placed();
        const int buttonsTop = area->geometry().top();
        QVERIFY(area->isVisible());
        QVERIFY(withButtons[3].top() > area->geometry().bottom());

        // Keeps a copy of the button commands, then empties every slot so that no button has
        // anything to show.
        const auto commands = m_window->Settings().buttoncmd;
        for (AppSettings::ButtonCommand& button : m_window->Settings().buttoncmd)
            button = {};
        m_window->Console()->ApplySettings();
        const QList<QRect> without = placed();
        QVERIFY(!area->isVisible());
        QCOMPARE(without.mid(0, 3), withButtons.mid(0, 3));
        // With no buttons shown the area hides and the response tabs grow up into its space: their
        // top moves to the buttons' old top or higher, while their bottom, the widgets above them
        // and the window size stay the same.
        QVERIFY2(without[3].top() <= buttonsTop, qPrintable(QString::number(without[3].top())));
        QCOMPARE(without[3].bottom(), withButtons[3].bottom());
        QCOMPARE(m_window->size(), windowSize);

        m_window->Settings().buttoncmd = commands;
        m_window->Console()->ApplySettings();
        // Restoring the commands must give back exactly the first layout.
        QCOMPARE(placed(), withButtons);
        QVERIFY(area->isVisible());
        QVERIFY(m_window->Console()->Buttons().SkinnedButton(1)->isVisible());
    }

    void menusAndServerResponseWindow()
    {
        const MainActions& actions = m_window->Menus()->Actions();
        QVERIFY(actions.saveSessionBuffer->isEnabled());
        QVERIFY(actions.commandBuilder->isEnabled());

        m_window->Layout()->ConsolePane()->Append("some text\n", PaneRole::Reply);
        FileDialog::clearShown();
        actions.saveSessionBuffer->trigger();
        // The proposed file name starts with the connected site's name followed by a dot.
        QVERIFY(FileDialog::shown().first().fileName.startsWith(QStringLiteral("Sim.")));

        ModalScript script;
        QString shown;
        script.Add([&shown](QWidget* modal) {
            shown = modal->windowTitle();
            static_cast<QDialog*>(modal)->close();
        });
        // Double-clicking the console pane opens the modal "Server Response" window; the script
        // records its title and closes it.
        QTest::mouseDClick(m_window->Layout()->ConsolePane()->viewport(), Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("Server Response"));

        script.Add([&shown](QWidget* modal) {
            shown = modal->windowTitle();
            ModalScript::Click(modal, "cancelButton");
        });
        actions.commandBuilder->trigger();
        QCOMPARE(shown, QStringLiteral("Command Builder"));

        // Text thrown away with "No" is gone when the builder opens again.
        QString opened;
        // Typed text, then Cancel with "No" to the save question, throws the text away.
        script.Add([](QWidget* modal) {
            QTest::keyClicks(modal->findChild<QPlainTextEdit*>(QStringLiteral("builderEdit")),
                             QStringLiteral("SITE WHO"));
            MessageBox::setNextAnswer(QMessageBox::No);
            ModalScript::Click(modal, "cancelButton");
        });
        script.Add([&opened](QWidget* modal) {
            opened = modal->findChild<QPlainTextEdit*>(QStringLiteral("builderEdit"))->toPlainText();
            ModalScript::Click(modal, "cancelButton");
        });
        actions.commandBuilder->trigger();
        actions.commandBuilder->trigger();
        // The script counts every modal it has handled in this test: the response window, three
        // builder openings and the one here before that, four in all.
        QCOMPARE(script.Answered(), 4);
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Save Changes?"));
        // The builder opened empty, so the discarded text was not kept.
        QCOMPARE(opened, QString());
    }
};

QTEST_MAIN(TestMainConsole)
#include "tst_MainConsole.moc"
