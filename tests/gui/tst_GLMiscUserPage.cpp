// The glFTPD misc user page against the simulator: the operations on several selected users, delete
// with and without purge, re-add and purge of deleted users, and the listings.
#include "daemons/glftpd/GLGroupData.h"
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/MessageBox.h"
#include "ui/MainLayout.h"
#include "ui/MainWindow.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/glftpd/GLMiscUserPage.h"
#include "ui/glftpd/GLPages.h"
#include "ui/glftpd/GLUserPage.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Drives the glFTPD misc user page of a logged-on simulated site through its widgets and checks
// the exact commands the simulator receives. Each test gets a fresh SimulatedSite from init, with
// the page on top and the commands of the logon drained, and cleanup destroys it, so no test sees
// the state of another. Sent drops the user and group queries the page makes on its own, so
// comparisons hold only what a button caused; the listing test reads NewCommands directly because
// its own commands are such queries. Items turns a combo box's entries into a list for whole-list
// comparisons.
QStringList Items(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestGLMiscUserPage : public QObject
{
    Q_OBJECT

private:
    // Owns the site and its main window; m_page and m_list point into that window, so they are
    // only valid between init and cleanup.
    std::unique_ptr<SimulatedSite> m_site;
    GLMiscUserPage* m_page = nullptr;
    QTreeView* m_list = nullptr;

    MainWindow& Window() { return m_site->Window(); }
    // The progress line of the page, which reports how many commands of a run were accepted or why
    // none were sent.
    QString Status() { return Child<CommandProgress>(m_page, "commandProgress")->Text(); }
    QComboBox* Combo(const char* name) { return Child<QComboBox>(m_page, name); }

    // Leaves exactly the given users selected: clearing first drops whatever an earlier step
    // selected.
    void SelectUsers(const QStringList& users)
    {
        m_list->clearSelection();
        // QVERIFY2 in this void helper returns only from the helper, so an unknown user fails the
        // test but the caller's next steps still run.
        for (const QString& user : users)
            QVERIFY2(SelectRow(m_list, user, true), qPrintable(user));
    }

    // The commands the simulator received, without the lists the page reads back unseen.
    QStringList Sent()
    {
        QStringList sent;
        // Each call takes the commands recorded since the previous call, so calling Sent also
        // clears them for the next check.
        for (const QString& command : m_site->NewCommands())
            if (!command.startsWith(QStringLiteral("SITE USERS")) && command != QStringLiteral("SITE GROUPS"))
                sent << command;
        return sent;
    }

private slots:
    void init()
    {
        m_site = std::make_unique<SimulatedSite>(QStringLiteral("glftpd"), "glFTPD");
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        m_page = Window().Glftpd()->MiscUserPage();
        m_list = Child<QTreeView>(m_page, "userList");
        Window().Layout()->PageTabs()->setCurrentWidget(m_page);
        // Throws away the commands of the logon so the first check of each test sees only its own.
        m_site->NewCommands();
    }

    void cleanup() { m_site.reset(); }

    void giveToThreeUsersAndTheOtherPerUserCommands()
    {
        QCOMPARE(UnlabelledControls(m_page), QStringList());
        QCOMPARE(m_list->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Column 0's header carries the row count, 9 users on the simulated site.
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 9"));

        // Nothing selected: nothing goes, and the line says why.
        SetEditText(m_page, "amountEdit", QStringLiteral("1"));
        // An amount is typed but no row is selected yet.
        ClickButton(m_page, "giveButton");
        QCOMPARE(Sent(), QStringList());
        QVERIFY(Status().contains(QStringLiteral("No user selected")));

        // Credits column of carol before the give, to show the refresh keeps the displayed value.
        const QString before = FindRow(m_list, QStringLiteral("carol")).siblingAtColumn(1).data().toString();
        SelectUsers({QStringLiteral("bob"), QStringLiteral("carol"), QStringLiteral("dave")});
        // The typed amount 1 becomes 1024 in each command, one SITE GIVE per selected user.
        ClickButton(m_page, "giveButton");
        QCOMPARE(Sent(), (QStringList{QStringLiteral("SITE GIVE bob 1024"), QStringLiteral("SITE GIVE carol 1024"),
                                      QStringLiteral("SITE GIVE dave 1024")}));
        // Three users, three commands, all accepted by the simulator.
        QCOMPARE(Status(), QStringLiteral("3 of 3 commands accepted."));
        // 1024 kilobytes is less than a tenth in the column; the selection stays for the next command.
        QCOMPARE(FindRow(m_list, QStringLiteral("carol")).siblingAtColumn(1).data().toString(), before);

        // One button to click, the edits typed before the click, and the commands it must send.
        struct Case
        {
            const char* button;
            QList<QPair<const char*, QString>> edits;
            QStringList commands;
        };
        // Each expected list has two commands because bob and dave are selected; sratio sends the
        // ratio (4) before the section (1), and take turns 2 into 2048 as give turned 1 into 1024.
        const QList<Case> cases = {
            {"takeButton",
             {{"amountEdit", QStringLiteral("2")}},
             {QStringLiteral("SITE TAKE bob 2048"), QStringLiteral("SITE TAKE dave 2048")}},
            {"sendButton",
             {{"messageEdit", QStringLiteral("hello there")}},
             {QStringLiteral("SITE MSG bob hello there"), QStringLiteral("SITE MSG dave hello there")}},
            {"homeDirButton",
             {{"homeDirEdit", QStringLiteral("/site/home")}},
             {QStringLiteral("SITE CHANGE bob homedir /site/home"),
              QStringLiteral("SITE CHANGE dave homedir /site/home")}},
            {"startupDirButton",
             {{"startupDirEdit", QStringLiteral("/MP3")}},
             {QStringLiteral("SITE CHANGE bob startup_dir /MP3"), QStringLiteral("SITE CHANGE dave startup_dir /MP3")}},
            {"sratioButton",
             {{"sectionEdit", QStringLiteral("1")}, {"ratioEdit", QStringLiteral("4")}},
             {QStringLiteral("SITE CHANGE bob sratio 4 1"), QStringLiteral("SITE CHANGE dave sratio 4 1")}},
            {"timeFrameButton",
             {{"startEdit", QStringLiteral("8")}, {"stopEdit", QStringLiteral("20")}},
             {QStringLiteral("SITE CHANGE bob timeframe 8 20"), QStringLiteral("SITE CHANGE dave timeframe 8 20")}},
            {"userInfoButton", {}, {QStringLiteral("SITE USER bob"), QStringLiteral("SITE USER dave")}},
            {"userStatsButton", {}, {QStringLiteral("SITE STATS bob"), QStringLiteral("SITE STATS dave")}},
            {"lastSeenButton", {}, {QStringLiteral("SITE SEEN bob"), QStringLiteral("SITE SEEN dave")}},
        };
        // The selection is set once; each case relies on it staying after the previous button's
        // run.
        SelectUsers({QStringLiteral("bob"), QStringLiteral("dave")});
        for (const Case& c : cases) {
            // Each pair is an object name and the text typed into that line edit.
            for (const auto& [edit, text] : c.edits)
                SetEditText(m_page, edit, text);
            ClickButton(m_page, c.button);
            const QStringList sent = Sent();
            // On mismatch the message names the button and everything sent, joined with '|'.
            QVERIFY2(sent == c.commands,
                     qPrintable(QString::fromLatin1(c.button) + QStringLiteral(": ") + sent.join(u'|')));
        }
        // The console's "%MU" is this page's current user.
        Window().Console()->Console().RunButtonCommand("SITE STATS %MU", true, false);
        // With bob and dave still selected, %MU becomes bob alone, so only one command goes.
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE STATS bob")});

        // An amount that is no number sends nothing.
        SetEditText(m_page, "amountEdit", QStringLiteral("ten"));
        ClickButton(m_page, "giveButton");
        QCOMPARE(Sent(), QStringList());
        // The status quotes the rejected text so the user sees which value failed.
        QVERIFY(Status().contains(QStringLiteral("ten")));
    }

    void deleteWithoutPurgeThenReAddAndPurge()
    {
        // The re-add combo lists the users deleted on the site before the test, in that order.
        QCOMPARE(Items(Combo("readdCombo")), (QStringList{QStringLiteral("frank"), QStringLiteral("grace")}));
        SelectUsers({QStringLiteral("carol"), QStringLiteral("erin")});
        // The next question is answered Cancel without showing a real dialog.
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        ClickButton(m_page, "deleteButton");
        // The caption ends in a space exactly as the page sets it.
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Delete users "));
        QCOMPARE(
            MessageBox::lastShown().text,
            QStringLiteral("Yes will delete and purge all users.\nNo will only delete the users, not purge them."));
        QCOMPARE(MessageBox::lastShown().icon, MessageBox::Icon::Question);
        // Cancel sends neither DELUSER nor PURGE.
        QCOMPARE(Sent(), QStringList());

        // No deletes every selected user without purging.
        MessageBox::setNextAnswer(QMessageBox::No);
        ClickButton(m_page, "deleteButton");
        QCOMPARE(Sent(), (QStringList{QStringLiteral("SITE DELUSER carol"), QStringLiteral("SITE DELUSER erin")}));
        QVERIFY(!FindRow(m_list, QStringLiteral("carol")).isValid());
        // Newly deleted users go after the ones deleted earlier.
        const QStringList deleted{QStringLiteral("frank"), QStringLiteral("grace"), QStringLiteral("carol"),
                                  QStringLiteral("erin")};
        QCOMPARE(Items(Combo("readdCombo")), deleted);
        // The purge combo has the same users behind a leading "<ALL>" entry.
        QCOMPARE(Items(Combo("purgeCombo")), QStringList{QStringLiteral("<ALL>")} + deleted);
        // The member counts were read again: erin was the one active courier.
        const sitekeep::GLGroupData& groups = Window().Glftpd()->Data().groups;
        // memberCount is held as a string; FindGroup gives an index that is cast to size_t for
        // Groups().
        QCOMPARE(groups.Groups()[static_cast<size_t>(groups.FindGroup("couriers"))].memberCount, std::string("0"));

        // Re-add takes the name from the combo, not from the list selection.
        Combo("readdCombo")->setCurrentText(QStringLiteral("erin"));
        ClickButton(m_page, "readdButton");
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE READD erin")});
        QVERIFY(FindRow(m_list, QStringLiteral("erin")).isValid());
        // The re-added user becomes the page's selected user, and drops out of both deleted-user
        // combos.
        QCOMPARE(Window().Glftpd()->MiscUserPage()->SelectedName(), QStringLiteral("erin"));
        QCOMPARE(Items(Combo("readdCombo")),
                 (QStringList{QStringLiteral("frank"), QStringLiteral("grace"), QStringLiteral("carol")}));
        // Re-adding erin puts the couriers count back from "0" to "1".
        QCOMPARE(groups.Groups()[static_cast<size_t>(groups.FindGroup("couriers"))].memberCount, std::string("1"));

        // One deleted user, then all of them.
        Combo("purgeCombo")->setCurrentText(QStringLiteral("grace"));
        ClickButton(m_page, "purgeButton");
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE PURGE grace")});
        QCOMPARE(Items(Combo("readdCombo")), (QStringList{QStringLiteral("frank"), QStringLiteral("carol")}));
        // After a purge the combo falls back to "<ALL>", so the next click purges all deleted
        // users.
        QCOMPARE(Combo("purgeCombo")->currentText(), QStringLiteral("<ALL>"));
        ClickButton(m_page, "purgeButton");
        // "<ALL>" sends PURGE without a name, which empties the re-add combo and leaves only
        // "<ALL>" in the purge combo.
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE PURGE")});
        QCOMPARE(Items(Combo("readdCombo")), QStringList());
        QCOMPARE(Items(Combo("purgeCombo")), QStringList{QStringLiteral("<ALL>")});

        // Yes purges each user right after deleting it.
        SelectUsers({QStringLiteral("dave")});
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_page, "deleteButton");
        // With Yes each user's DELUSER is followed directly by its PURGE, so dave never appears in
        // the re-add combo.
        QCOMPARE(Sent(), (QStringList{QStringLiteral("SITE DELUSER dave"), QStringLiteral("SITE PURGE dave")}));
        QCOMPARE(Items(Combo("readdCombo")), QStringList());
    }

    void listingsByGroupAndByFlag()
    {
        // The group combo has the groups, then the private groups with their "*".
        const QStringList groups = Items(Combo("groupCombo"));
        // Eight entries: six public groups, then the two private ones at indexes 6 and 7.
        QCOMPARE(groups.size(), 8);
        QVERIFY(groups.contains(QStringLiteral("siteops")));
        QCOMPARE(groups.mid(6), (QStringList{QStringLiteral("*STAFF"), QStringLiteral("*VIP")}));
        QCOMPARE(Combo("flagCombo")->itemText(0), QStringLiteral("SITEOP"));
        // The flag combo starts at SITEOP and holds 17 flags; it stays disabled while listing by
        // group is chosen.
        QCOMPARE(Combo("flagCombo")->count(), 17);
        QVERIFY(Combo("groupCombo")->isEnabled());
        QVERIFY(!Combo("flagCombo")->isEnabled());

        // The leading "*" of a private group is replaced by "=" in the listing command.
        Combo("groupCombo")->setCurrentText(QStringLiteral("*STAFF"));
        ClickButton(m_page, "listButton");
        // NewCommands is read directly because Sent would drop these SITE USERS commands.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USERS =STAFF")});

        // The two radio buttons are exclusive; checking by flag unchecks by group and swaps which
        // combo is enabled.
        Child<QRadioButton>(m_page, "byFlagRadio")->setChecked(true);
        QVERIFY(!Combo("groupCombo")->isEnabled());
        QVERIFY(Combo("flagCombo")->isEnabled());
        QVERIFY(!Child<QRadioButton>(m_page, "byGroupRadio")->isChecked());
        Combo("flagCombo")->setCurrentText(QStringLiteral("GADMIN"));
        // List sends the chosen flag; the detailed and short buttons ignore group and flag and
        // send plain SITE USERS and SITE USER.
        ClickButton(m_page, "listButton");
        ClickButton(m_page, "listDetailedButton");
        ClickButton(m_page, "listShortButton");
        QCOMPARE(m_site->NewCommands(), (QStringList{QStringLiteral("SITE USERS GADMIN"), QStringLiteral("SITE USERS"),
                                                     QStringLiteral("SITE USER")}));
        // Listings are shown in the console pane, not in this page's table.
        QVERIFY(Window().Layout()->ConsolePane()->Text().contains(QStringLiteral("Detailed User Listing")));
    }

    void bothUserListsKeepTheirSelectionWhenTheOtherChangesTheTable()
    {
        // The user page shares the table with this page but keeps its own selection.
        GLUserPage* userPage = Window().Glftpd()->UserPage();
        auto* userList = Child<QTreeView>(userPage, "userList");
        QVERIFY(SelectRow(userList, QStringLiteral("alice")));
        SelectUsers({QStringLiteral("bob")});
        SetEditText(m_page, "amountEdit", QStringLiteral("100"));
        ClickButton(m_page, "giveButton");
        // The give refreshed the table; each page still has the user it had selected.
        QCOMPARE(userPage->SelectedName(), QStringLiteral("alice"));
        QCOMPARE(m_page->SelectedName(), QStringLiteral("bob"));

        // A user deleted on the user page moves the rows after it; this page keeps the same users.
        SelectUsers({QStringLiteral("dave"), QStringLiteral("erin")});
        // carol sits above dave and erin, so deleting her shifts their rows on the other page's
        // view.
        QVERIFY(SelectRow(userList, QStringLiteral("carol")));
        ClickButton(userPage, "deleteButton");
        QVERIFY(!FindRow(m_list, QStringLiteral("carol")).isValid());
        QStringList selected;
        // selectedRows gives no promised order, so names are sorted before comparing.
        for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
            selected << index.data().toString();
        selected.sort();
        QCOMPARE(selected, (QStringList{QStringLiteral("dave"), QStringLiteral("erin")}));
        // A user deleted from the user page also lands at the end of this page's re-add combo.
        QCOMPARE(Items(Combo("readdCombo")).last(), QStringLiteral("carol"));
    }
};

// Expands to a main that runs every private slot as a test, with init before and cleanup after
// each.
QTEST_MAIN(TestGLMiscUserPage)
#include "tst_GLMiscUserPage.moc"
