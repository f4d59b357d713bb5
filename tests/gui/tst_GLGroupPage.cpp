// The glFTPD group page against the simulator: the groups list, add, rename, description, delete,
// GINFO, Change for all members of one or several groups, the flag columns, and Delete Users.
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/MessageBox.h"
#include "ui/MainLayout.h"
#include "ui/MainWindow.h"
#include "ui/console/MainConsole.h"
#include "ui/glftpd/GLGroupPage.h"
#include "ui/glftpd/GLPages.h"
#include "ui/glftpd/GLUserPage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Group names sit in column 1; column 0 holds member counts, and its header holds the group total.
constexpr int kNameColumn = 1;

} // namespace

class TestGLGroupPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimulatedSite> m_site;
    GLGroupPage* m_page = nullptr;
    QTreeView* m_list = nullptr;

    MainWindow& Window() { return m_site->Window(); }
    QString Status() { return Child<CommandProgress>(m_page, "commandProgress")->Text(); }
    // Builds the check box name from the column prefix and the flag character; for example,
    // ("addFlag", '3') finds "addFlag3CheckBox".
    QCheckBox* Flag(const char* column, char flag)
    {
        return Child<QCheckBox>(
            m_page, qPrintable(QStringLiteral("%1%2CheckBox").arg(QLatin1String(column)).arg(QLatin1Char(flag))));
    }
    // Finds the group by its name in column 1 and returns the column 0 text of that row, which is
    // the member count as shown.
    QString Count(const QString& group)
    {
        return FindRow(m_list, group, kNameColumn).siblingAtColumn(0).data().toString();
    }

    void SelectGroups(const QStringList& groups)
    {
        // Clears the selection first, so the selection holds exactly the listed groups.
        m_list->clearSelection();
        for (const QString& group : groups)
            QVERIFY2(SelectRow(m_list, group, true, kNameColumn), qPrintable(group));
    }

    // The commands the simulator received, without the lists the page reads back unseen.
    QStringList Sent()
    {
        // NewCommands drains the simulator's record, so each call returns only what was sent since
        // the previous one.
        QStringList sent;
        for (const QString& command : m_site->NewCommands())
            if (command != QStringLiteral("SITE USERS") && command != QStringLiteral("SITE USERS DELETED"))
                sent << command;
        return sent;
    }

private slots:
    // Every test gets a fresh simulator with the group page shown and the startup commands
    // drained.
    void init()
    {
        m_site = std::make_unique<SimulatedSite>(QStringLiteral("glftpd"), "glFTPD");
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        m_page = Window().Glftpd()->GroupPage();
        m_list = Child<QTreeView>(m_page, "groupList");
        Window().Layout()->PageTabs()->setCurrentWidget(m_page);
        m_site->NewCommands();
    }

    void cleanup() { m_site.reset(); }

    void listShowsGroupsAndPrivateGroups()
    {
        QCOMPARE(UnlabelledControls(m_page), QStringList());
        // The header counts 6 groups, but the list has 8 rows because the private groups are
        // listed as well. A private group such as *STAFF shows "-" where a member count would be.
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total Groups: 6"));
        // Column 0 must be wide enough for its header text.
        QVERIFY(m_list->header()->sectionSize(0) >= m_list->header()->sectionSizeHint(0));
        QCOMPARE(ColumnTexts(m_list, 1).size(), 8);
        QCOMPARE(Count(QStringLiteral("users")), QStringLiteral("5"));
        QCOMPARE(FindRow(m_list, QStringLiteral("-")).siblingAtColumn(kNameColumn).data().toString(),
                 QStringLiteral("*STAFF"));

        // One selected group shows in "Group Info" (a private one without its "*"); several show none.
        SelectGroups({QStringLiteral("friends")});
        QCOMPARE(EditText(m_page, "infoNameEdit"), QStringLiteral("friends"));
        QVERIFY(!EditText(m_page, "infoDescriptionEdit").isEmpty());
        // A single selection also becomes the console's selected group.
        QCOMPARE(Window().Console()->Console().EditHooks().selectedGroup(), std::string("friends"));
        SelectGroups({QStringLiteral("friends"), QStringLiteral("users")});
        QCOMPARE(EditText(m_page, "infoNameEdit"), QString());
        SelectGroups({QStringLiteral("*VIP")});
        QCOMPARE(EditText(m_page, "infoNameEdit"), QStringLiteral("VIP"));

        ClickButton(m_page, "ginfoButton");
        // GINFO names the private group without its "*".
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE GINFO VIP")});
    }

    void addRenameDescribeAndDelete()
    {
        // GRPADD sends the name followed by the description. The new group shows 0 members and
        // raises the total to 7, is shown in Group Info, and the add name field is emptied.
        SetEditText(m_page, "addNameEdit", QStringLiteral("Testers"));
        SetEditText(m_page, "addDescriptionEdit", QStringLiteral("People who test"));
        ClickButton(m_page, "addGroupButton");
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE GRPADD Testers People who test")});
        QCOMPARE(Count(QStringLiteral("Testers")), QStringLiteral("0"));
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total Groups: 7"));
        QCOMPARE(EditText(m_page, "infoNameEdit"), QStringLiteral("Testers"));
        QCOMPARE(EditText(m_page, "addNameEdit"), QString());

        SetEditText(m_page, "infoNameEdit", QStringLiteral("Checkers"));
        SetEditText(m_page, "infoDescriptionEdit", QStringLiteral("Second description"));
        // GRPREN goes first, and the GRPNFO that follows already names the group by its new name.
        ClickButton(m_page, "changeButton");
        QCOMPARE(Sent(), (QStringList{QStringLiteral("SITE GRPREN Testers Checkers"),
                                      QStringLiteral("SITE GRPNFO Checkers Second description")}));
        QVERIFY(!FindRow(m_list, QStringLiteral("Testers"), kNameColumn).isValid());
        QCOMPARE(EditText(m_page, "infoDescriptionEdit"), QStringLiteral("Second description"));

        // No keeps the group; Yes deletes it.
        MessageBox::setNextAnswer(QMessageBox::No);
        ClickButton(m_page, "deleteGroupButton");
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Delete Group"));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Are you sure you want to delete the group Checkers?"));
        QCOMPARE(Sent(), QStringList());
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_page, "deleteGroupButton");
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE GRPDEL Checkers")});
        QVERIFY(!FindRow(m_list, QStringLiteral("Checkers"), kNameColumn).isValid());

        // The server refuses to delete a group with members: it stays listed.
        SelectGroups({QStringLiteral("users")});
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_page, "deleteGroupButton");
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE GRPDEL users")});
        QVERIFY(FindRow(m_list, QStringLiteral("users"), kNameColumn).isValid());
        QVERIFY(Status().contains(QStringLiteral("Rejected")));
    }

    void privateGroupsAreChangedButNotRenamedOrDeleted()
    {
        MessageBox::clearShown();
        // Deleting only private groups shows a warning and sends nothing.
        SelectGroups({QStringLiteral("*STAFF")});
        ClickButton(m_page, "deleteGroupButton");
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Invalid Group"));
        QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Can't delete private groups"));
        QCOMPARE(MessageBox::lastShown().icon, MessageBox::Icon::Warning);
        QCOMPARE(Sent(), QStringList());

        // Public and private groups together: the public ones go, the status line names the rest.
        SelectGroups({QStringLiteral("*STAFF"), QStringLiteral("Empty")});
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_page, "deleteGroupButton");
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE GRPDEL Empty")});
        QVERIFY(!FindRow(m_list, QStringLiteral("Empty"), kNameColumn).isValid());
        QVERIFY2(Status().endsWith(QStringLiteral("Can't delete private groups: *STAFF.")), qPrintable(Status()));
        SelectGroups({QStringLiteral("*STAFF")});

        // The name change on a private group is refused with a message, but the tagline still goes
        // out as "=STAFF" without the "*", and the name field returns to STAFF.
        SetEditText(m_page, "infoNameEdit", QStringLiteral("CREW"));
        SetEditText(m_page, "taglineEdit", QStringLiteral("Staff only"));
        ClickButton(m_page, "changeButton");
        QCOMPARE(MessageBox::lastShown().caption, QStringLiteral("Invalid operation on private groups"));
        QCOMPARE(MessageBox::lastShown().text,
                 QStringLiteral("Edit glftpd.conf if you want to change name/description of private group"));
        QCOMPARE(Sent(), QStringList{QStringLiteral("SITE CHANGE =STAFF tagline Staff only")});
        QCOMPARE(EditText(m_page, "infoNameEdit"), QStringLiteral("STAFF"));
    }

    void changeSendsTheFilledFieldsForEverySelectedGroup()
    {
        // Several groups and an empty form: nothing goes, and the line says so.
        SelectGroups({QStringLiteral("friends"), QStringLiteral("couriers")});
        ClickButton(m_page, "changeButton");
        QCOMPARE(Sent(), QStringList());
        QVERIFY(Status().contains(QStringLiteral("Nothing to change")));

        // A flag is added or removed, never both.
        Flag("removeFlag", '1')->setChecked(true);
        Flag("addFlag", '1')->setChecked(true);
        QVERIFY(!Flag("removeFlag", '1')->isChecked());
        Flag("addFlag", '3')->setChecked(true);
        Flag("removeFlag", '1')->setChecked(true);
        QVERIFY(!Flag("addFlag", '1')->isChecked());
        // Credits of 500 are sent as 512000, that is 500 × 1024. A start of 8 alone is sent as
        // "timeframe 8 " with a trailing space.
        SetEditText(m_page, "creditsEdit", QStringLiteral("500"));
        SetEditText(m_page, "startEdit", QStringLiteral("8"));
        ClickButton(m_page, "changeButton");
        // Groups go in list order, couriers before friends, even though friends was selected
        // first.
        const QStringList sent = Sent();
        // In list order, each group with all of its commands.
        QCOMPARE(sent, (QStringList{QStringLiteral("SITE CHANGE =couriers flags +3-1"),
                                    QStringLiteral("SITE CHANGE =couriers credits 512000"),
                                    QStringLiteral("SITE CHANGE =couriers timeframe 8 "),
                                    QStringLiteral("SITE CHANGE =friends flags +3-1"),
                                    QStringLiteral("SITE CHANGE =friends credits 512000"),
                                    QStringLiteral("SITE CHANGE =friends timeframe 8 ")}));
        QCOMPARE(Status(), QStringLiteral("6 of 6 commands accepted."));

        // Clear All empties the options, not the flags or the group shown.
        ClickButton(m_page, "clearAllButton");
        QCOMPARE(EditText(m_page, "creditsEdit"), QString());
        QVERIFY(Flag("addFlag", '3')->isChecked());
    }

    void deleteUsersStopsAtCancel()
    {
        // Answers are queued for three boxes but only two appear. With No for couriers, erin is
        // deleted without a purge and the group stays. Cancel at glftpd stops the run before that
        // group is listed, and siteops is never asked.
        SelectGroups({QStringLiteral("couriers"), QStringLiteral("glftpd"), QStringLiteral("siteops")});
        MessageBox::clearShown();
        MessageBox::setNextAnswer(QMessageBox::No);
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_page, "deleteUsersButton");
        QCOMPARE(MessageBox::shown().size(), 2);
        QCOMPARE(MessageBox::shown().at(1).caption, QStringLiteral("Delete users in group glftpd"));
        QCOMPARE(Sent(), (QStringList{QStringLiteral("SITE USERS =couriers"), QStringLiteral("SITE DELUSER erin")}));
        // Drops the unused Yes so it cannot answer a later box.
        MessageBox::clearAnswers();
        QCOMPARE(Count(QStringLiteral("couriers")), QStringLiteral("0"));
        QCOMPARE(Count(QStringLiteral("glftpd")), QStringLiteral("1"));
        // Erin is now among the deleted users, since she was not purged.
        QVERIFY(Window().Glftpd()->Data().users.DeletedUsers().Find("erin") >= 0);

        // Yes purges the members and removes the group.
        SelectGroups({QStringLiteral("friends")});
        // With Yes, each member is deleted and purged, and then the group itself is deleted.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        ClickButton(m_page, "deleteUsersButton");
        QCOMPARE(Sent(), (QStringList{QStringLiteral("SITE USERS =friends"), QStringLiteral("SITE DELUSER alice"),
                                      QStringLiteral("SITE PURGE alice"), QStringLiteral("SITE GRPDEL friends")}));
        QVERIFY(!FindRow(m_list, QStringLiteral("friends"), kNameColumn).isValid());
    }

    void memberCountsFollowTheUserPage()
    {
        // A member added to Empty on the user page must show in this page's count when the page is
        // shown again.
        GLUserPage* userPage = Window().Glftpd()->UserPage();
        Window().Layout()->PageTabs()->setCurrentWidget(userPage);
        QVERIFY(SelectRow(Child<QTreeView>(userPage, "userList"), QStringLiteral("bob")));
        auto* groups = Child<QListWidget>(userPage, "groupList");
        groups->setCurrentItem(groups->findItems(QStringLiteral("Empty"), Qt::MatchExactly).first());
        Child<QToolButton>(userPage, "addGroupButton")->click();
        ClickButton(userPage, "changeButton");
        Window().Layout()->PageTabs()->setCurrentWidget(m_page);
        QCOMPARE(Count(QStringLiteral("Empty")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestGLGroupPage)
#include "tst_GLGroupPage.moc"
