/*
 * Tests the user page and site page of one FTP daemon. Most cases run against a SimulatedSite, a
 * simulated server behind a real MainWindow. Two cases run against a ScriptedSiteChannel whose
 * reply to each command the test sets. init starts a fresh site for every test and finds both
 * pages by object name, and cleanup drops it, so nothing carries over between tests. Widgets are
 * worked through the gui/support helpers. m_site->NewCommands() returns the commands sent since
 * its last call, so calling it bare clears earlier traffic before the step that is checked.
 */
#include "daemons/raidenftpd/RaidenUserData.h"
#include "gui/support/Captions.h"
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "store/AppSettings.h"
#include "support/ScriptedSiteChannel.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/MessageBox.h"
#include "ui/MainWindow.h"
#include "ui/PageTabs.h"
#include "ui/raidenftpd/RaidenSitePage.h"
#include "ui/raidenftpd/RaidenUserPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Returns every item text of the combo box found under page by object name, in list order; an
// empty box gives an empty list.
QStringList Items(QWidget* page, const char* combo)
{
    auto* box = Child<QComboBox>(page, combo);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestRaidenPages : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test. If the simulator fails to start, QVERIFY2 reports the site's own
    // error message and ends the test before any page is looked up.
    void init()
    {
        m_site = std::make_unique<SimulatedSite>(QStringLiteral("raidenftpd"), "RaidenFTPD");
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        m_users = m_site->Window().findChild<QWidget*>(QStringLiteral("raidenUserPage"));
        m_sitePage = m_site->Window().findChild<QWidget*>(QStringLiteral("raidenSitePage"));
        QVERIFY(m_users && m_sitePage);
    }
    // Drops the site after every test; m_users and m_sitePage are looked up again in the next
    // init.
    void cleanup() { m_site.reset(); }

    // Checks the state right after connecting, before anything is selected. It covers the first
    // two tabs, a user list of 9 rows with the total in its header, alice's groups as a comma list
    // in column 1, and a group list that holds "users" once, even though several users are in that
    // group.
    void connectingShowsThePagesWithTheirLists()
    {
        // Only the first two tabs are compared; more tabs may follow.
        QCOMPARE(m_site->TabTitles().mid(0, 2),
                 (QStringList{QStringLiteral("User functions"), QStringLiteral("Site functions")}));
        auto* users = Child<QTreeView>(m_users, "userList");
        QCOMPARE(ColumnTexts(users).size(), 9);
        QCOMPARE(users->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 9"));
        QCOMPARE(users->model()->data(FindRow(users, QStringLiteral("alice")).siblingAtColumn(1)).toString(),
                 QStringLiteral("friends,users"));
        // The groups of the users, then the fixed names of the setting that no user is in.
        const QStringList groups = ColumnTexts(Child<QTreeView>(m_users, "groupList"));
        QVERIFY2(groups.contains(QStringLiteral("users")) && groups.contains(QStringLiteral("nukers")),
                 qPrintable(groups.join(QLatin1Char(','))));
        QCOMPARE(groups.count(QStringLiteral("users")), 1);
        QCOMPARE(UnlabelledControls(m_users), QStringList{});
        QCOMPARE(UnlabelledControls(m_sitePage), QStringList{});
        // At the window's first size every caption of both pages can be read whole.
        QCOMPARE(CutCaptions(m_users), QStringList{});
        // The site page's captions are checked only after its tab is the one shown.
        m_site->Window().Pages()->SelectPage(1);
        QCOMPARE(CutCaptions(m_sitePage), QStringList{});
    }

    // Selecting bob makes the page sync and fetch his account and fill the form from it. Change
    // then sends one command for each field that differs from what was loaded: none at first, six
    // after the edits. The class "super" goes out as level 1, and the date goes out as
    // year/month/day without padding.
    void aUserIsShownAndChangeSendsExactlyWhatChanged()
    {
        QVERIFY(SelectRow(Child<QTreeView>(m_users, "userList"), QStringLiteral("bob")));
        // Selecting a user sends the SYNC command first and the USER query after it, in that
        // order.
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE SYNC M2D"), QStringLiteral("SITE USER bob")}));
        QCOMPARE(EditText(m_users, "userEdit"), QStringLiteral("bob"));
        QCOMPARE(Child<QComboBox>(m_users, "classCombo")->currentText(), QStringLiteral("normal"));
        QCOMPARE(EditText(m_users, "ratioEdit"), QStringLiteral("3"));
        QCOMPARE(EditText(m_users, "commentEdit"), QStringLiteral("Uploads daily"));
        QCOMPARE(EditText(m_users, "ulSpeedEdit"), QStringLiteral("250 kb/s"));
        QVERIFY(Child<QCheckBox>(m_users, "enabledCheckBox")->isChecked());
        QCOMPARE(Items(m_users, "userAllowedCombo"), QStringList{QStringLiteral("*@10.148.214.*")});
        QCOMPARE(Items(m_users, "siteDeniedCombo"),
                 (QStringList{QStringLiteral("*@6.6.6.*"), QStringLiteral("*@evil.example.com")}));

        ClickButton(m_users, "changeButton"); // nothing changed: nothing sent
        QCOMPARE(m_site->NewCommands(), QStringList{});

        Child<QComboBox>(m_users, "classCombo")->setCurrentText(QStringLiteral("super"));
        SetEditText(m_users, "ratioEdit", QStringLiteral("0"));
        Child<QCheckBox>(m_users, "enabledCheckBox")->setChecked(false);
        SetEditText(m_users, "yearEdit", QStringLiteral("2030"));
        SetEditText(m_users, "monthEdit", QStringLiteral("1"));
        SetEditText(m_users, "dayEdit", QStringLiteral("31"));
        SetEditText(m_users, "loginsEdit", QStringLiteral("4"));
        SetEditText(m_users, "passwordEdit", QStringLiteral("n3w"));
        // As a keyboard user presses it: the focus stays on the button once the commands are sent.
        QVERIFY(QTest::qWaitForWindowActive(&m_site->Window()));
        auto* change = Child<QPushButton>(m_users, "changeButton");
        change->setFocus();
        QTest::keyClick(change, Qt::Key_Space);
        // Commands follow the form's order, one for each changed field: class, ratio, enabled,
        // expiry, logins, password. NewCommands shows the password as asterisks.
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE CHLVL bob 1"), QStringLiteral("SITE CHRATIO bob 0"),
                              QStringLiteral("SITE DISABLE bob"), QStringLiteral("SITE EXPIRE bob 2030/1/31"),
                              QStringLiteral("SITE CHLOGIN bob 4"), QStringLiteral("SITE CHPASS bob ********")}));
        // All six are counted as accepted, and the password edit is emptied afterwards while the
        // other fields keep their values.
        QCOMPARE(Child<QLabel>(m_users, "progressLabel")->text(), QStringLiteral("6 of 6 commands accepted."));
        QCOMPARE(EditText(m_users, "passwordEdit"), QString());
        QCOMPARE(QApplication::focusWidget(), change);

        // The shown account learnt what the server accepted: the same form sends nothing again.
        ClickButton(m_users, "changeButton");
        QCOMPARE(m_site->NewCommands(), QStringList{});

        // Only part of a date: no EXPIRE; a ratio that is no number: refused before anything is sent.
        SetEditText(m_users, "yearEdit", QStringLiteral("2031"));
        SetEditText(m_users, "ratioEdit", QStringLiteral("1:3"));
        ClickButton(m_users, "changeButton");
        QCOMPARE(m_site->NewCommands(), QStringList{});
        // The refusal names the field in a message box, which is read back through
        // MessageBox::lastShown().
        QVERIFY(MessageBox::lastShown().text.contains(QStringLiteral("Ratio")));
    }

    // Selecting bob through the selection alone must still fill the form with his name.
    void theFormFollowsASelectionThatDoesNotMoveTheCurrentRow()
    {
        auto* users = Child<QTreeView>(m_users, "userList");
        QVERIFY(SelectRowOnly(users, QStringLiteral("bob")));
        QCOMPARE(EditText(m_users, "userEdit"), QStringLiteral("bob"));
        QCOMPARE(users->currentIndex().data().toString(), QStringLiteral("bob"));
    }

    // Works through bob's group, IP mask and credit controls. Each button sends its SITE command,
    // and the page updates its own lists to match without reloading. Change groups replaces bob's
    // groups with the typed one, append adds the selected group after it, and delete removes only
    // the selected groups bob is in.
    void groupsMasksAndCredits()
    {
        auto* users = Child<QTreeView>(m_users, "userList");
        auto* groups = Child<QTreeView>(m_users, "groupList");
        QVERIFY(SelectRow(users, QStringLiteral("bob")));
        // Discards the commands that selecting bob sent, so each check below sees only its own
        // button's commands.
        m_site->NewCommands();

        SetEditText(m_users, "newGroupEdit", QStringLiteral("newbies"));
        ClickButton(m_users, "changeGroupsButton");
        // Only the first command is checked; more may follow it.
        QCOMPARE(m_site->NewCommands().first(), QStringLiteral("SITE CHGRP bob newbies"));
        QCOMPARE(users->model()->data(FindRow(users, QStringLiteral("bob")).siblingAtColumn(1)).toString(),
                 QStringLiteral("newbies"));
        // A group the site did not have yet is added to the group list.
        QVERIFY(FindRow(groups, QStringLiteral("newbies")).isValid());

        QVERIFY(SelectRow(groups, QStringLiteral("friends")));
        ClickButton(m_users, "appendGroupsButton");
        QCOMPARE(m_site->NewCommands().first(), QStringLiteral("SITE CHGRP bob newbies,friends"));

        QVERIFY(SelectRow(groups, QStringLiteral("newbies")));
        QVERIFY(SelectRow(groups, QStringLiteral("couriers"), true)); // bob is not in it: no DELGRP
        ClickButton(m_users, "deleteGroupButton");
        // Both newbies and couriers are selected, but only newbies is one of bob's groups, so only
        // it gets a DELGRP.
        QCOMPARE(m_site->NewCommands().first(), QStringLiteral("SITE DELGRP bob newbies"));

        SetEditText(m_users, "addIpEdit", QStringLiteral("*@9.9.9.*"));
        ClickButton(m_users, "addIpButton");
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE ADDIP bob *@9.9.9.*")});
        QCOMPARE(Items(m_users, "userAllowedCombo"),
                 (QStringList{QStringLiteral("*@10.148.214.*"), QStringLiteral("*@9.9.9.*")}));
        // The mask edit is emptied once its mask has been added.
        QCOMPARE(EditText(m_users, "addIpEdit"), QString());

        // Index 0 is the original mask, so DELIP removes that one and the new mask stays.
        Child<QComboBox>(m_users, "userAllowedCombo")->setCurrentIndex(0);
        ClickButton(m_users, "deleteUserIpsButton");
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE DELIP bob *@10.148.214.*")});
        QCOMPARE(Items(m_users, "userAllowedCombo"), QStringList{QStringLiteral("*@9.9.9.*")});

        // The balance is read from the form first, so the check does not depend on the simulator's
        // starting credits; for example, 500 must read 600 after giving.
        const qint64 credits = EditText(m_users, "creditsEdit").toLongLong();
        SetEditText(m_users, "creditAmountEdit", QStringLiteral("100"));
        ClickButton(m_users, "giveCreditsButton");
        QCOMPARE(m_site->NewCommands().first(), QStringLiteral("SITE GIVE bob 100"));
        QCOMPARE(EditText(m_users, "creditsEdit").toLongLong(), credits + 100);

        // A rejected command changes nothing that is shown.
        SetEditText(m_users, "creditAmountEdit", QStringLiteral("99999999"));
        ClickButton(m_users, "takeCreditsButton");
        // The amount is not checked before sending: TAKE goes out, and the server's rejection is
        // what the progress label reports.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE TAKE bob 99999999")});
        QCOMPARE(EditText(m_users, "creditsEdit").toLongLong(), credits + 100);
        QVERIFY(Child<QLabel>(m_users, "progressLabel")->text().contains(QStringLiteral("Rejected")));
    }

    // Delete asks first through a message box whose answer is scripted. No sends nothing. Yes
    // sends DELUSER, removes carol from the list, lowers the header total from 9 to 8 and empties
    // the form.
    void deleteAsksAndRemovesTheUser()
    {
        auto* users = Child<QTreeView>(m_users, "userList");
        QVERIFY(SelectRow(users, QStringLiteral("carol")));
        m_site->NewCommands();
        MessageBox::setNextAnswer(QMessageBox::No);
        ClickButton(m_users, "deleteUserButton");
        QCOMPARE(m_site->NewCommands(), QStringList{});

        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_users, "deleteUserButton");
        QCOMPARE(m_site->NewCommands().first(), QStringLiteral("SITE DELUSER carol"));
        QVERIFY(!FindRow(users, QStringLiteral("carol")).isValid());
        QCOMPARE(users->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 8"));
        QCOMPARE(EditText(m_users, "userEdit"), QString());
    }

    // Each site-page button sends one command built from the page's edits. The first dupe click,
    // with an empty path, sends nothing, so five clicks give four commands.
    void siteButtonsAndTheOnlineList()
    {
        ClickButton(m_sitePage, "dupeButton"); // nothing typed: nothing sent
        SetEditText(m_sitePage, "pathEdit", QStringLiteral("Some.Release-GRP"));
        ClickButton(m_sitePage, "dupeButton");
        ClickButton(m_sitePage, "utopButton");
        ClickButton(m_sitePage, "uchangesClearButton");
        SetEditText(m_sitePage, "entriesEdit", QStringLiteral("5"));
        ClickButton(m_sitePage, "newButton");
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE DUPE Some.Release-GRP"), QStringLiteral("SITE UTOP"),
                              QStringLiteral("SITE UCHANGES CLEAR"), QStringLiteral("SITE NEW 5")}));

        m_site->Window().findChild<QTabWidget*>(QStringLiteral("pageTabs"))->setCurrentIndex(1);
        auto* groupCombo = Child<QComboBox>(m_sitePage, "groupCombo");
        // setCurrentText only picks an item that exists in a box that cannot be edited, so the
        // combo must be filled before "friends" is chosen.
        QVERIFY(groupCombo->count() > 0);
        groupCombo->setCurrentText(QStringLiteral("friends"));
        ClickButton(m_sitePage, "alltimeGroupUlButton");
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE GROUPUL friends")});

        ClickButton(m_sitePage, "getInfoButton");
        auto* online = Child<QTreeView>(m_sitePage, "onlineList");
        // The names are not in alphabetical order, so the list keeps the order the server
        // returned.
        QCOMPARE(ColumnTexts(online), (QStringList{QStringLiteral("bob"), QStringLiteral("alice"),
                                                   QStringLiteral("erin"), QStringLiteral("demo")}));
        // Discards the query that Get info sent, so only the kicks remain.
        m_site->NewCommands();
        QVERIFY(SelectRow(online, QStringLiteral("bob")));
        // The true argument adds to the selection, so three rows end up selected, and each gets
        // its own KICK in row order.
        QVERIFY(SelectRow(online, QStringLiteral("alice"), true));
        QVERIFY(SelectRow(online, QStringLiteral("erin"), true));
        ClickButton(m_sitePage, "kickUserButton");
        QCOMPARE(m_site->NewCommands(), (QStringList{QStringLiteral("SITE KICK bob"), QStringLiteral("SITE KICK alice"),
                                                     QStringLiteral("SITE KICK erin")}));
    }

    // A ScriptedSiteChannel is used so that each WHO reply can be swapped. A good reply fills the
    // list with four users. A permission error, a reply listing no users and a channel marked
    // disconnected each keep the earlier list and put the reason in the page's progress text.
    void aFailedGetInfoKeepsTheListAndSaysWhy()
    {
        sitekeep::test::ScriptedSiteChannel channel;
        sitekeep::RaidenUserData data(channel);
        AppSettings settings;
        RaidenSitePage page(data, settings);
        auto* online = Child<QTreeView>(&page, "onlineList");
        auto status = [&page] { return Child<CommandProgress>(&page, "commandProgress")->Text(); };
        // The sample WHO reply is read from the test data under the source directory.
        QFile who(QStringLiteral(SITEKEEP_SOURCE_DIR "/tests/data/raidenftpd/who.txt"));
        QVERIFY(who.open(QIODevice::ReadOnly));
        // Replies are keyed by the command without SITE, as the recorded "KICK erin" at the end
        // also shows.
        channel.replies["WHO"] = who.readAll().toStdString();
        ClickButton(&page, "getInfoButton");
        const QStringList shown{QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("erin"),
                                QStringLiteral("demo")};
        QCOMPARE(ColumnTexts(online), shown);
        QCOMPARE(status(), QStringLiteral("4 user(s) online."));

        // Each pair is a reply and the status text expected for it. The error line is shown as it
        // is; for the reply with no users, its closing 220 line is shown and the four names stay.
        const std::pair<const char*, QString> failures[] = {
            {"550 WHO: Permission denied.\n", QStringLiteral("550 WHO: Permission denied.")},
            {"220-RaidenFTPD users online:\n220 0 user(s) online.\n", QStringLiteral("220 0 user(s) online.")},
        };
        for (const auto& [reply, line] : failures) {
            channel.replies["WHO"] = reply;
            ClickButton(&page, "getInfoButton");
            QCOMPARE(status(), line);
            QCOMPARE(ColumnTexts(online), shown);
        }
        // A channel that reports itself disconnected gives "Not connected." and again leaves the
        // list as it was.
        channel.connected = false;
        ClickButton(&page, "getInfoButton");
        QCOMPARE(status(), QStringLiteral("Not connected."));
        QCOMPARE(ColumnTexts(online), shown);
        // The names kept are still the ones kicked.
        QVERIFY(SelectRow(online, QStringLiteral("erin")));
        channel.connected = true;
        // Clears what earlier clicks sent, so the kick is the only command left.
        channel.sent.clear();
        ClickButton(&page, "kickUserButton");
        // The channel records commands without the SITE prefix and without a line end.
        QCOMPARE(channel.sent, std::vector<std::string>{"KICK erin"});
    }

    // The class combo always offers root, super and normal, and adds guest only while a guest is
    // shown, so its items change as the selection moves from ann to ben.
    void theClassBoxOffersTheShownUsersOwnClassOnly()
    {
        sitekeep::test::ScriptedSiteChannel channel;
        channel.replies["LIST USER"] = "220-[begin : site list user.]\n220-[username] ann [group] users\n"
                                       "220-[username] ben [group] users\n220 [end   : site list user.]\n";
        // Builds a short account reply with only name, class and status lines, closed by a 220
        // line without a dash.
        auto user = [](const char* name, const char* userClass) {
            return std::string("220-.-' username         : ") + name + "\n220-.-' class            : " + userClass +
                   "\n220-.-' status           : enabled\n220 .-' end of user info.\n";
        };
        channel.replies["USER ann"] = user("ann", "guest");
        channel.replies["USER ben"] = user("ben", "normal");
        sitekeep::RaidenUserData data(channel);
        // The users are loaded into the data before the page is built and filled from it.
        QVERIFY(data.LoadUsers());
        AppSettings settings;
        RaidenUserPage page(data, settings);
        page.FillPage(true, true);
        auto* users = Child<QTreeView>(&page, "userList");
        QVERIFY(SelectRow(users, QStringLiteral("ann")));
        QCOMPARE(Items(&page, "classCombo"), (QStringList{QStringLiteral("root"), QStringLiteral("super"),
                                                          QStringLiteral("normal"), QStringLiteral("guest")}));
        QCOMPARE(Child<QComboBox>(&page, "classCombo")->currentText(), QStringLiteral("guest"));
        QVERIFY(SelectRow(users, QStringLiteral("ben")));
        QCOMPARE(Items(&page, "classCombo"),
                 (QStringList{QStringLiteral("root"), QStringLiteral("super"), QStringLiteral("normal")}));
        QCOMPARE(Child<QComboBox>(&page, "classCombo")->currentText(), QStringLiteral("normal"));
    }

private:
    // The site for the current test, created in init and reset in cleanup.
    std::unique_ptr<SimulatedSite> m_site;
    // Children of the site's window found by object name; the window owns them, not the test.
    QWidget* m_users = nullptr;
    QWidget* m_sitePage = nullptr;
};

QTEST_MAIN(TestRaidenPages)
#include "tst_RaidenPages.moc"
