#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "gui/support/Widgets.h"
#include "store/AppSettings.h"
#include "support/SampleSites.h"
#include "toolkit/FileDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramLauncher.h"
#include "toolkit/UrlOpener.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/browser/BrowserActions.h"
#include "ui/browser/BrowserListView.h"
#include "ui/browser/BrowserMenu.h"
#include "ui/browser/ListingModel.h"
#include "ui/browser/ListingSortProxy.h"
#include "ui/browser/RemoteBrowser.h"
#include "ui/console/ResponseWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// The names the list shows, top to bottom.
QStringList ShownNames(RemoteBrowser& browser)
{
    QStringList names;
    const QAbstractItemModel* rows = browser.List()->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        names << rows->index(row, 0).data().toString();
    return names;
}

// Selects the rows with these names; the first becomes the selection mark.
void Select(RemoteBrowser& browser, const QStringList& names)
{
    BrowserListView* list = browser.List();
    list->clearSelection();
    const QAbstractItemModel* rows = list->model();
    bool first = true;
    for (const QString& name : names) {
        const QModelIndexList found = rows->match(rows->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        if (first)
            list->selectionModel()->setCurrentIndex(found.first(), QItemSelectionModel::NoUpdate);
        list->selectionModel()->select(found.first(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
}

// A step that answers the labelled popup: checks its caption and label, types the answer, ticks the
// reuse box when asked, presses OK.
ModalScript::Action AnswerPopup(const QString& caption, const QString& label, const QString& answer, bool reuse)
{
    return [=](QWidget* popup) {
        QCOMPARE(popup->windowTitle(), caption);
        QCOMPARE(Child<QLabel>(popup, "promptLabel")->text(), label);
        Child<QLineEdit>(popup, "inputEdit")->setText(answer);
        Child<QCheckBox>(popup, "reuseCheckBox")->setChecked(reuse);
        Child<QPushButton>(popup, "okButton")->click();
    };
}

QStringList Only(const QStringList& commands, const QString& prefix)
{
    QStringList matching;
    for (const QString& command : commands) {
        if (command.startsWith(prefix))
            matching << command;
    }
    return matching;
}

} // namespace

class TestRemoteBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_siteRoot.isValid());
        m_root = m_siteRoot.path() + QStringLiteral("/site");
        m_sim.reset(
            new Simulator(QStringLiteral("glftpd"), QStringLiteral("demo:demo"), {QStringLiteral("--root"), m_root}));
        m_sim->RecordCommands();
        QVERIFY2(m_sim->Start(), qPrintable(m_sim->Error()));
        // Entries the demo tree lacks; the simulator serves what is on disk.
        QDir root(m_root);
        QVERIFY(root.mkpath(QStringLiteral("sorting/bdir")));
        QVERIFY(root.mkpath(QStringLiteral("sorting/Adir")));
        QVERIFY(root.mkpath(QStringLiteral("sorting/Cdir")));
        WriteFile(m_root + QStringLiteral("/sorting/ten.bin"), QByteArray(10, 'x'));
        WriteFile(m_root + QStringLiteral("/sorting/nine.bin"), QByteArray(9, 'x'));
        WriteFile(m_root + QStringLiteral("/sorting/Same.txt"), QByteArray(100, 'x'));
        WriteFile(m_root + QStringLiteral("/sorting/same.txt"), QByteArray(1, 'x'));
        for (const char* release : {"r1", "r2", "r3", "w1", "w2", "w3"}) {
            QVERIFY(root.mkpath(QStringLiteral("batch/") + QLatin1String(release)));
            WriteFile(m_root + QStringLiteral("/batch/") + QLatin1String(release) + QStringLiteral("/part.rar"),
                      QByteArray(2048, 'x'));
        }
    }

    void init()
    {
        m_dir.reset(new QTemporaryDir);
        m_config = m_dir->path().toStdString() + "/";
        MessageBox::setTestMode(true);
        MessageBox::clearAnswers();
        MessageBox::clearShown();
        AppSettings settings;
        settings.programDirectory = m_config;
        settings.startwithsm = 0;
        settings.SaveSettings();
        m_window.reset(new MainWindow(m_config, m_config));
        QVERIFY(m_window->Initialise());
        m_window->show();
        SiteEntry site = sitekeep::test::DemoSite("Demo", m_sim->Port());
        QVERIFY(m_window->Connections()->ConnectTo(site, false));
        m_sim->NewCommands();
    }

    void cleanup()
    {
        m_window.reset();
        MessageBox::setTestMode(false);
    }

    void cleanupTestCase() { m_sim.reset(); }

    void connectListsAndNavigates()
    {
        RemoteBrowser& browser = *m_window->Browser();
        QComboBox* path = m_window->Layout()->PathBox();
        QCOMPARE(path->currentText(), QStringLiteral("/"));
        QCOMPARE(path->count(), 1);
        const QStringList top = ShownNames(browser);
        QCOMPARE(top.first(), QStringLiteral(".."));
        QVERIFY2(top.contains(QStringLiteral("APPS")) && top.contains(QStringLiteral("rules.txt")),
                 qPrintable(top.join(QLatin1Char(','))));

        // Double-click into a directory, ".." back: the directory left is the selected row.
        Select(browser, {QStringLiteral("APPS")});
        emit browser.List()->doubleClicked(browser.List()->currentIndex());
        QCOMPARE(path->currentText(), QStringLiteral("/APPS/"));
        QVERIFY(ShownNames(browser).contains(QStringLiteral("Cool.Tool.v2.0-TEAM")));
        m_window->Layout()->UpButton()->click();
        QCOMPARE(path->currentText(), QStringLiteral("/"));
        QCOMPARE(QString::fromStdString(browser.NameAtMark()), QStringLiteral("APPS"));
        QCOMPARE(browser.List()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(browser.SelectedRows().front().name, std::string("APPS"));

        // At the root ".." stays at the root.
        m_window->Layout()->UpButton()->click();
        QCOMPARE(path->currentText(), QStringLiteral("/"));

        // A refused CWD leaves the path box on the directory the server is in, here through Enter on a
        // file's row. Enter opens nothing while the console is on show.
        Select(browser, {QStringLiteral("rules.txt")});
        browser.OpenEntryAtMark();
        QStringList sent = m_sim->NewCommands();
        QVERIFY(!sent.contains(QStringLiteral("CWD rules.txt")));
        browser.SetLowerMode(2);
        browser.OpenEntryAtMark();
        QCOMPARE(path->currentText(), QStringLiteral("/"));
        QVERIFY(ShownNames(browser).contains(QStringLiteral("rules.txt")));
        sent += m_sim->NewCommands();
        QVERIFY2(sent.contains(QStringLiteral("CWD APPS")) && sent.contains(QStringLiteral("CDUP")) &&
                     sent.contains(QStringLiteral("CWD rules.txt")),
                 qPrintable(sent.join(QLatin1Char('|'))));

        // A typed path, and the history with each directory once.
        path->setEditText(QStringLiteral("/APPS/Cool.Tool.v2.0-TEAM/"));
        path->setFocus();
        browser.GoToTypedPath();
        QCOMPARE(path->currentText(), QStringLiteral("/APPS/Cool.Tool.v2.0-TEAM/"));
        QVERIFY(ShownNames(browser).contains(QStringLiteral("cool.tool.v2.0-team.nfo")));
        QStringList history;
        for (int i = 0; i < path->count(); ++i)
            history << path->itemText(i);
        QCOMPARE(history, (QStringList{QStringLiteral("/"), QStringLiteral("/APPS/"),
                                       QStringLiteral("/APPS/Cool.Tool.v2.0-TEAM/")}));
        emit path->activated(1);
        QCOMPARE(path->currentText(), QStringLiteral("/APPS/"));

        // The letter jump goes to the next name with that letter.
        Select(browser, {QStringLiteral("..")});
        QTest::keyClick(browser.List(), Qt::Key_H);
        QCOMPARE(QString::fromStdString(browser.NameAtMark()), QStringLiteral("Handy.Utility.v1.4.2-CRYSTAL"));

        // Disconnecting empties the list.
        m_window->Menus()->Actions().disconnect->trigger();
        QCOMPARE(browser.List()->model()->rowCount(), 0);
    }

    void sortsDirectoriesFirstBySizeAndName()
    {
        RemoteBrowser& browser = *m_window->Browser();
        browser.ChangeDirectory("/sorting", true);
        const QString up = QStringLiteral("..");
        // Names ignore case: equal names keep their listing order, so only the others are checked.
        QStringList names = ShownNames(browser);
        QCOMPARE(names.mid(0, 4),
                 (QStringList{up, QStringLiteral("Adir"), QStringLiteral("bdir"), QStringLiteral("Cdir")}));
        QCOMPARE(names.at(4), QStringLiteral("nine.bin"));
        QCOMPARE(names.last(), QStringLiteral("ten.bin"));

        // Every click reverses the column's own direction flag, the first one too: "Size" starts with
        // the largest, directories first.
        QHeaderView* header = browser.List()->header();
        header->sectionClicked(ListingModel::Size);
        names = ShownNames(browser);
        QCOMPARE(names.first(), up);
        QCOMPARE(names.mid(4), (QStringList{QStringLiteral("Same.txt"), QStringLiteral("ten.bin"),
                                            QStringLiteral("nine.bin"), QStringLiteral("same.txt")}));

        // The next listing keeps the order (directories of equal size in listing order).
        browser.RefreshListing(false);
        QCOMPARE(ShownNames(browser).mid(4), names.mid(4));

        header->sectionClicked(ListingModel::Size); // the same column again: reversed
        QCOMPARE(ShownNames(browser).mid(4), (QStringList{QStringLiteral("same.txt"), QStringLiteral("nine.bin"),
                                                          QStringLiteral("ten.bin"), QStringLiteral("Same.txt")}));

        // "Name" has its own flag, ascending so far: its first click reverses it, the second restores it.
        header->sectionClicked(ListingModel::Name);
        names = ShownNames(browser);
        QCOMPARE(names.mid(0, 4),
                 (QStringList{up, QStringLiteral("Cdir"), QStringLiteral("bdir"), QStringLiteral("Adir")}));
        QCOMPARE(names.at(4), QStringLiteral("ten.bin"));
        header->sectionClicked(ListingModel::Name);
        QCOMPARE(ShownNames(browser).at(1), QStringLiteral("Adir"));
    }

    void contextMenuFollowsTheSelection()
    {
        RemoteBrowser& browser = *m_window->Browser();
        Select(browser, {QStringLiteral("APPS")});
        BrowserMenu* menu = &browser.PrepareContextMenu();
        QVERIFY(menu->nuke->isEnabled() && menu->unnuke->isEnabled());
        QVERIFY(!menu->internalViewer->isEnabled() && !menu->download->isEnabled());
        Select(browser, {QStringLiteral("rules.txt"), QStringLiteral("welcome.msg")});
        menu = &browser.PrepareContextMenu();
        QVERIFY(!menu->nuke->isEnabled() && !menu->internalViewer->isEnabled());
        QVERIFY(menu->download->isEnabled() && menu->wipe->isEnabled());
    }

    void columnWidthsAndGridFollowTheSettings()
    {
        RemoteBrowser& browser = *m_window->Browser();
        AppSettings& settings = m_window->Settings();
        settings.browsercolwidth = {300, 0, 10, 50, 50, 50, 55};
        settings.browsergrid = false;
        browser.ApplySettings();
        QHeaderView* header = browser.List()->header();
        QCOMPARE(header->sectionSize(ListingModel::Name), 300);
        QVERIFY(header->isSectionHidden(ListingModel::Size));
        // Too narrow for its dates: widened so that they show whole.
        QVERIFY(header->sectionSize(ListingModel::Modified) >
                browser.List()->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31 23:59")));
        QVERIFY(!browser.List()->Grid());
        // A change in the settings window reaches the list, and leaves the widths alone.
        settings.browsergrid = true;
        emit m_window->settingsChanged();
        QVERIFY(browser.List()->Grid());
        QCOMPARE(header->sectionSize(ListingModel::Name), 300);
        browser.StoreColumnWidths();
        QCOMPARE(settings.browsercolwidth[0], 300);
        QCOMPARE(settings.browsercolwidth[1], 0);
    }

    void nukeAsksOnceForThreeRowsAndUnnukes()
    {
        RemoteBrowser& browser = *m_window->Browser();
        browser.ChangeDirectory("/batch", true);
        Select(browser, {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")});
        m_sim->NewCommands();
        ModalScript script;
        script.Add("Popup",
                   AnswerPopup(QStringLiteral("Nuke r1?"), QStringLiteral("Multiplier:"), QStringLiteral("3"), true));
        script.Add("Popup", AnswerPopup(QStringLiteral("Nuke r1?"), QStringLiteral("Reason:"),
                                        QStringLiteral("bad release"), true));
        browser.Actions().Nuke();
        QCOMPARE(script.Answered(), 2);
        QStringList sent = m_sim->NewCommands();
        QCOMPARE(Only(sent, QStringLiteral("SITE NUKE")), (QStringList{QStringLiteral("SITE NUKE r1 3 bad release"),
                                                                       QStringLiteral("SITE NUKE r2 3 bad release"),
                                                                       QStringLiteral("SITE NUKE r3 3 bad release")}));
        QVERIFY(sent.last().startsWith(QStringLiteral("LIST")));
        QVERIFY(ShownNames(browser).contains(QStringLiteral("[NUKED]-r2")));

        Select(browser, {QStringLiteral("[NUKED]-r1"), QStringLiteral("[NUKED]-r2")});
        script.Add("Popup", AnswerPopup(QStringLiteral("UnNuke [NUKED]-r1?"), QStringLiteral("Reason For UnNuke:"),
                                        QStringLiteral("fine after all"), true));
        browser.Actions().Unnuke();
        QCOMPARE(Only(m_sim->NewCommands(), QStringLiteral("SITE UNNUKE")),
                 (QStringList{QStringLiteral("SITE UNNUKE [NUKED]-r1 fine after all"),
                              QStringLiteral("SITE UNNUKE [NUKED]-r2 fine after all")}));
        QVERIFY(ShownNames(browser).contains(QStringLiteral("r1")));
    }

    void cancelAndStopEndTheAction()
    {
        RemoteBrowser& browser = *m_window->Browser();
        browser.ChangeDirectory("/batch", true);
        // No at the second question: one command went out, and no new listing.
        Select(browser, {QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3")});
        m_sim->NewCommands();
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::No);
        browser.Actions().Wipe();
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Wipe"));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("w2"));
        QCOMPARE(m_sim->NewCommands(), (QStringList{QStringLiteral("SITE WIPE -r w1")}));

        // Cancel in the first popup sends nothing.
        Select(browser, {QStringLiteral("w2"), QStringLiteral("w3")});
        ModalScript script;
        script.Add("Popup", [](QWidget* popup) { Child<QPushButton>(popup, "cancelButton")->click(); });
        browser.Actions().Nuke();
        QCOMPARE(script.Answered(), 1);
        QCOMPARE(m_sim->NewCommands(), QStringList());

        // Stop in the progress window ends the work before the next row; the listing is read again.
        QString label;
        script.Add("QProgressDialog", [&label](QWidget* progress) {
            // Stop is pressed as the second row comes up.
            auto* bar = progress->findChild<QProgressBar*>();
            QVERIFY(bar != nullptr);
            connect(bar, &QProgressBar::valueChanged, progress, [&label, progress](int value) {
                if (value != 1)
                    return;
                label = progress->findChild<QLabel*>()->text();
                Child<QPushButton>(progress, "stopButton")->click();
            });
        });
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        browser.Actions().Delete();
        QCOMPARE(script.Answered(), 2);
        QCOMPARE(label, QStringLiteral("2 of 2: w3"));
        const QStringList sent = m_sim->NewCommands();
        QCOMPARE(Only(sent, QStringLiteral("SITE DELETE")), (QStringList{QStringLiteral("SITE DELETE w2")}));
        QVERIFY(sent.last().startsWith(QStringLiteral("LIST")));
    }

    void undupePrefill()
    {
        RemoteBrowser& browser = *m_window->Browser();
        ModalScript script;
        Select(browser, {QStringLiteral("rules.txt")});
        script.Add("Popup", [](QWidget* popup) {
            QCOMPARE(popup->windowTitle(), QStringLiteral("UnDupe "));
            QCOMPARE(Child<QLabel>(popup, "promptLabel")->text(), QStringLiteral("Enter filemask to undupe"));
            QVERIFY(!Child<QCheckBox>(popup, "reuseCheckBox")->isVisible());
            QCOMPARE(Child<QLineEdit>(popup, "inputEdit")->text(), QStringLiteral("rules.txt"));
            Child<QPushButton>(popup, "okButton")->click();
        });
        browser.Actions().Undupe();
        Select(browser, {QStringLiteral("APPS")});
        script.Add("Popup", [](QWidget* popup) {
            QCOMPARE(Child<QLineEdit>(popup, "inputEdit")->text(), QString());
            Child<QLineEdit>(popup, "inputEdit")->setText(QStringLiteral("*.nfo"));
            Child<QPushButton>(popup, "okButton")->click();
        });
        browser.Actions().Undupe();
        QCOMPARE(script.Answered(), 2);
        // No row selected: nothing is asked (the step below stays unused) and nothing sent.
        browser.List()->clearSelection();
        script.Add("Popup", [](QWidget* popup) { Child<QPushButton>(popup, "okButton")->click(); });
        browser.Actions().Undupe();
        QCOMPARE(script.Answered(), 2);
        QCOMPARE(Only(m_sim->NewCommands(), QStringLiteral("SITE UNDUPE")),
                 (QStringList{QStringLiteral("SITE UNDUPE rules.txt"), QStringLiteral("SITE UNDUPE *.nfo")}));
    }

    void viewersAndDownload()
    {
        RemoteBrowser& browser = *m_window->Browser();
        Select(browser, {QStringLiteral("rules.txt")});
        QString viewed;
        ModalScript script;
        script.Add("ResponseWindow", [&](QWidget* window) {
            viewed = static_cast<ResponseWindow*>(window)->Text();
            window->close();
        });
        browser.Actions().ViewInternal();
        QCOMPARE(script.Answered(), 1);
        QVERIFY2(viewed.contains(QStringLiteral("1. No requests without a date.")), qPrintable(viewed));
        // The file's CR LF line ends are plain line ends, with no CR shown at each line's end.
        QVERIFY2(viewed.contains(QStringLiteral("date.\n")), qPrintable(viewed));
        QVERIFY(!viewed.contains(QLatin1Char('\r')) && !viewed.contains(QChar(0x240D)));

        // The external viewer: the configured program with the file in the run's private directory.
        ProgramLauncher::setTestMode(true);
        ProgramLauncher::clearLaunched();
        UrlOpener::setTestMode(true);
        UrlOpener::clearOpened();
        m_window->Settings().externalviewer = "/usr/bin/some viewer";
        browser.Actions().ViewExternal();
        // None set: the file is shown as plain text, never handed to the desktop's opener.
        m_window->Settings().externalviewer.clear();
        QString shownAsText;
        script.Add("ResponseWindow", [&](QWidget* window) {
            shownAsText = static_cast<ResponseWindow*>(window)->Text();
            window->close();
        });
        browser.Actions().ViewExternal();
        const QString file = QString::fromStdString(m_config) + QStringLiteral("rules.txt");
        const QList<ProgramLauncher::Launch> launched = ProgramLauncher::launched();
        const QList<QUrl> opened = UrlOpener::opened();
        ProgramLauncher::setTestMode(false);
        UrlOpener::setTestMode(false);
        QCOMPARE(launched.size(), 1);
        QCOMPARE(launched[0].program, QStringLiteral("/usr/bin/some viewer"));
        QCOMPARE(launched[0].arguments, QStringList{file});
        QVERIFY(opened.isEmpty());
        QCOMPARE(script.Answered(), 2);
        QVERIFY(shownAsText.contains(QStringLiteral("1. No requests without a date.")));
        QVERIFY(QFile::exists(file));

        // Download to: the files of the selection, directories left out.
        QTemporaryDir target;
        FileDialog::setTestMode(true);
        FileDialog::setNextAnswer(target.path());
        Select(browser, {QStringLiteral("rules.txt"), QStringLiteral("APPS"), QStringLiteral("welcome.msg")});
        browser.Actions().DownloadTo();
        FileDialog::setTestMode(false);
        QFile rules(target.filePath(QStringLiteral("rules.txt")));
        QVERIFY(rules.open(QIODevice::ReadOnly));
        QVERIFY(rules.readAll().startsWith("1. No requests without a date."));
        // A saved copy has the server's bytes: as many as the listing says, line ends untouched.
        const ListingModel& listing = browser.Model();
        QCOMPARE(QFileInfo(target.filePath(QStringLiteral("welcome.msg"))).size(),
                 listing.SizeOf(listing.RowOfName("welcome.msg")));
        QVERIFY(!QFile::exists(target.filePath(QStringLiteral("APPS"))));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Last: it stops the simulator.
    void lostConnectionEmptiesTheList()
    {
        RemoteBrowser& browser = *m_window->Browser();
        QVERIFY(browser.List()->model()->rowCount() > 1);
        m_sim->Stop();
        // Lost under a command of the console's, not the browser's: the list follows the disconnected state.
        QVERIFY(!m_window->Ftp().SendCommand("NOOP", true, false));
        QTRY_COMPARE(browser.List()->model()->rowCount(), 0);
        QVERIFY(!m_window->Ftp().m_connected);
    }

private:
    QTemporaryDir m_siteRoot;
    QString m_root;
    std::unique_ptr<Simulator> m_sim;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_config;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestRemoteBrowser)
#include "tst_RemoteBrowser.moc"
