// The glFTPD user page and the add-user dialog against the simulator: the page set after logon, the
// form of a user, the exact commands of form edits, Add, Delete, Refresh, and a list that changes only
// with what the server accepted.
#include "daemons/glftpd/GLUserData.h"
#include "gui/support/Labels.h"
#include "gui/support/ModalScript.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/MessageBox.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainWindow.h"
#include "ui/PageTabs.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/glftpd/GLPages.h"
#include "ui/glftpd/GLUserPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Drives the glFTPD user page and its add-user dialog on a logged-on simulated site, checking the
// form a selected user fills, the exact commands each edit sends and that the list changes only
// with what the server accepted. Each test gets a fresh SimulatedSite from init and loses it in
// cleanup, and m_page and m_list point into that site's window. Show puts a user into the form
// afresh and drains the user query that selecting sends, after which Changes returns only the
// commands a test step caused. Texts and Pick read and select entries of the group lists, and Flag
// finds a flag's check box by its character.
QStringList Texts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Selects the entry of list that reads text, as a click does.
void Pick(QListWidget* list, const QString& text)
{
    // Exact, case-sensitive match on the entry's text.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // QVERIFY2 in this void helper only leaves the helper, so a missing entry fails the test while
    // the caller carries on.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // Setting the current item is what the page's add and remove buttons act on.
    list->setCurrentItem(found.first());
}

} // namespace

class TestGLUserPage : public QObject
{
    Q_OBJECT

private:
    // Owns the site and the window m_page and m_list point into; both pointers are valid only
    // between init and cleanup.
    std::unique_ptr<SimulatedSite> m_site;
    GLUserPage* m_page = nullptr;
    QTreeView* m_list = nullptr;

    MainWindow& Window() { return m_site->Window(); }

    // The commands the simulator received, without the user queries that showing a user sends.
    QStringList Changes()
    {
        QStringList changes;
        for (const QString& command : m_site->NewCommands()) {
            // The trailing space keeps "SITE USERS" listings, which are changes to check, while
            // dropping the "SITE USER name" query that showing a user sends.
            if (!command.startsWith(QStringLiteral("SITE USER ")))
                changes << command;
        }
        return changes;
    }

    // Shows user afresh, even when its row is already the current one.
    void Show(const QString& user)
    {
        // Clearing the current index makes selecting the same row a change again, so the form
        // reloads even for the row already shown.
        m_list->selectionModel()->clearCurrentIndex();
        QVERIFY2(SelectRow(m_list, user), qPrintable(user));
        // The name box proves the form was filled with this user before any edit.
        QCOMPARE(EditText(m_page, "userEdit"), user);
        // Drops the SITE USER query of the selection, so the next Changes holds only the edits.
        m_site->NewCommands();
    }

    QCheckBox* Flag(char flag)
    {
        // Flag '3' looks for the check box named "flag3CheckBox".
        return Child<QCheckBox>(m_page, qPrintable(QStringLiteral("flag%1CheckBox").arg(QLatin1Char(flag))));
    }

    // The progress line reporting how many commands of a change were accepted, or why none were
    // sent.
    QString Status() { return Child<CommandProgress>(m_page, "commandProgress")->Text(); }

private slots:
    void init()
    {
        m_site = std::make_unique<SimulatedSite>(QStringLiteral("glftpd"), "glFTPD");
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        // init does not raise a tab, so the logon test sees which page the logon itself puts on
        // top.
        m_page = Window().Glftpd()->UserPage();
        m_list = Child<QTreeView>(m_page, "userList");
    }

    void cleanup() { m_site.reset(); }

    void logonShowsTheGlftpdPagesAndDisconnectEmptiesThem()
    {
        // Logon adds the six glFTPD tabs in this order.
        QCOMPARE(m_site->TabTitles(),
                 (QStringList{QStringLiteral("User functions"), QStringLiteral("Misc User functions"),
                              QStringLiteral("Group functions"), QStringLiteral("Site functions"),
                              QStringLiteral("Extended Userlist"), QStringLiteral("Command Recorder")}));
        QTabWidget* tabs = Window().Layout()->PageTabs();
        QCOMPARE(tabs->currentWidget(), m_page);

        // The list has the 9 users of the simulated site, and column 0's header carries that
        // total.
        QCOMPARE(ColumnTexts(m_list).size(), 9);
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 9"));
        QStringList headers;
        for (int i = 0; i < m_list->model()->columnCount(); ++i)
            headers << m_list->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{QStringLiteral("Total: 9"), QStringLiteral("Credits"), QStringLiteral("Group"),
                                       QStringLiteral("UL"), QStringLiteral("DL")}));
        QCOMPARE(UnlabelledControls(m_page), QStringList());

        Show(QStringLiteral("bob"));
        // Disconnect removes every tab and empties the table, the form and the stored user data.
        Window().Disconnect();
        QCOMPARE(tabs->count(), 0);
        QCOMPARE(m_list->model()->rowCount(), 0);
        QCOMPARE(EditText(m_page, "userEdit"), QString());
        QCOMPARE(Window().Glftpd()->Data().users.ActiveUsers().Count(), 0);
    }

    void selectingAUserFillsTheForm()
    {
        // Text typed into the password box before a selection must not survive it.
        Child<QLineEdit>(m_page, "passwordEdit")->setText(QStringLiteral("typed before"));
        QVERIFY(SelectRow(m_list, QStringLiteral("heidi")));
        // Selecting a row sends one SITE USER query for that user.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USER heidi")});
        QCOMPARE(EditText(m_page, "commentEdit"), QStringLiteral("Nuker"));
        QCOMPARE(EditText(m_page, "ratioEdit"), QStringLiteral("Unlimited"));
        // The form never shows a password: the box is emptied and stays masked.
        QCOMPARE(EditText(m_page, "passwordEdit"), QString());
        QCOMPARE(Child<QLineEdit>(m_page, "passwordEdit")->echoMode(), QLineEdit::Password);
        QVERIFY(Flag('1')->isChecked());
        QVERIFY(Flag('A')->isChecked());
        QVERIFY(!Flag('3')->isChecked());
        QCOMPARE(EditText(m_page, "customFlagsEdit"), QString());
        // memberList holds the groups the user is in, groupList the others; private groups have
        // their own pair of lists.
        QCOMPARE(Texts(Child<QListWidget>(m_page, "memberList")), QStringList{QStringLiteral("siteops")});
        QVERIFY(!Texts(Child<QListWidget>(m_page, "groupList")).contains(QStringLiteral("siteops")));
        QVERIFY(Texts(Child<QListWidget>(m_page, "groupList")).contains(QStringLiteral("friends")));
        QCOMPARE(Texts(Child<QListWidget>(m_page, "privateMemberList")), QStringList{QStringLiteral("*STAFF")});
        QCOMPARE(Texts(Child<QListWidget>(m_page, "privateGroupList")), QStringList{QStringLiteral("*VIP")});
        // The ten mask boxes are named ip0Edit to ip9Edit.
        QStringList masks;
        for (int i = 0; i < 10; ++i)
            masks << EditText(m_page, qPrintable(QStringLiteral("ip%1Edit").arg(i)));
        // Empty slots between used ones stay empty (the reply reads the next slot's label there).
        QCOMPARE(masks, (QStringList{QStringLiteral("*@10.99.176.*"), QStringLiteral("*@192.168.1.*"), QString(),
                                     QString(), QStringLiteral("heidi@*.example.org"), QString(), QString(), QString(),
                                     QString(), QString()}));
        // Last seen is filled from the user record but can't be edited.
        QVERIFY(!EditText(m_page, "lastSeenEdit").isEmpty());
        QVERIFY(Child<QLineEdit>(m_page, "lastSeenEdit")->isReadOnly());
        // The console's edit hooks follow the page's selected user.
        QCOMPARE(Window().Console()->Console().EditHooks().selectedUser(), std::string("heidi"));

        // Flags without a box land in "Custom"; a double click shows the user's record in the console
        // and leaves the form alone.
        QVERIFY(SelectRow(m_list, QStringLiteral("glftpd")));
        QCOMPARE(EditText(m_page, "customFlagsEdit"), QString());
        // Flag H has a box of its own, so nothing is left for the custom box.
        QVERIFY(Flag('H')->isChecked());
        m_site->NewCommands();
        // A typed comment the activation below must keep.
        SetEditText(m_page, "commentEdit", QStringLiteral("typed"));
        // Emitting activated acts as a double click on the current row.
        emit m_list->activated(m_list->currentIndex());
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USER glftpd")});
        QCOMPARE(EditText(m_page, "commentEdit"), QStringLiteral("typed"));
    }

    void formEditsSendExactlyTheirCommands()
    {
        // What a case checks, the user it starts from, the edit made in the form and the commands
        // Change must send; an empty list means Change sends nothing.
        struct Case
        {
            const char* what;
            const char* user;
            std::function<void()> edit;
            QStringList commands;
        };
        const QList<Case> cases = {
            {"leech only", "alice", [&] { SetEditText(m_page, "leechEdit", QStringLiteral("4")); }, {}},
            {"same IP only",
             "alice",
             [&] { SetEditText(m_page, "sameIpEdit", QStringLiteral("2")); },
             {QStringLiteral("SITE CHANGE alice num_logins 2 2")}},
            {"rename plus ratio",
             "carol",
             [&] {
                 SetEditText(m_page, "userEdit", QStringLiteral("carla"));
                 SetEditText(m_page, "ratioEdit", QStringLiteral("5"));
             },
             {QStringLiteral("SITE RENUSER carol carla"), QStringLiteral("SITE CHANGE carla ratio 5")}},
            {"flags +3-1",
             "heidi",
             [&] {
                 Flag('3')->setChecked(true);
                 Flag('1')->setChecked(false);
             },
             {QStringLiteral("SITE CHANGE heidi flags +3-1")}},
            {"group moves",
             "bob",
             [&] {
                 Pick(Child<QListWidget>(m_page, "groupList"), QStringLiteral("friends"));
                 Child<QToolButton>(m_page, "addGroupButton")->click();
                 Pick(Child<QListWidget>(m_page, "memberList"), QStringLiteral("users"));
                 Child<QToolButton>(m_page, "removeGroupButton")->click();
                 Pick(Child<QListWidget>(m_page, "privateMemberList"), QStringLiteral("*VIP"));
                 Child<QToolButton>(m_page, "removePrivateGroupButton")->click();
             },
             {QStringLiteral("SITE CHGRP bob users"), QStringLiteral("SITE CHGRP bob friends"),
              QStringLiteral("SITE CHGRP bob *VIP")}},
            {"mask moved between boxes",
             "heidi",
             [&] {
                 SetEditText(m_page, "ip7Edit", EditText(m_page, "ip1Edit"));
                 SetEditText(m_page, "ip1Edit", QString());
             },
             {}},
            {"mask replaced",
             "heidi",
             [&] { SetEditText(m_page, "ip0Edit", QStringLiteral("*@10.1.1.*")); },
             {QStringLiteral("SITE DELIP heidi *@10.99.176.*"), QStringLiteral("SITE ADDIP heidi *@10.1.1.*")}},
            {"allotment in a section",
             "erin",
             [&] {
                 SetEditText(m_page, "allotmentEdit", QStringLiteral("100"));
                 // 100 typed in the allotment box is sent as 102400, with the section 0 after it.
                 SetEditText(m_page, "sectionEdit", QStringLiteral("0"));
             },
             {QStringLiteral("SITE CHANGE erin wkly_allotment 102400 0")}},
            {"credits and a custom flag",
             "dave",
             [&] {
                 SetEditText(m_page, "creditsEdit", QStringLiteral("12288"));
                 SetEditText(m_page, "customFlagsEdit", QStringLiteral("K"));
             },
             {QStringLiteral("SITE CHANGE dave credits 12582912"), QStringLiteral("SITE CHANGE dave flags +K")}},
        };
        for (const Case& c : cases) {
            // Each case shows its user afresh, so edits of an earlier case can't leak into it.
            Show(QString::fromLatin1(c.user));
            c.edit();
            ClickButton(m_page, "changeButton");
            const QStringList sent = Changes();
            QVERIFY2(sent == c.commands,
                     qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + sent.join(u'|')));
        }
        // What the server accepted is in the list and in the form, read again.
        QVERIFY(!FindRow(m_list, QStringLiteral("carol")).isValid());
        QCOMPARE(EditText(m_page, "userEdit"), QStringLiteral("dave"));
        // After the changes the form is read back from the server, where the credits now show as
        // "12288.0".
        QCOMPARE(EditText(m_page, "creditsEdit"), QStringLiteral("12288.0"));
        QCOMPARE(EditText(m_page, "customFlagsEdit"), QStringLiteral("K"));
        // The list's credits column now reads "12.5" for dave.
        QCOMPARE(FindRow(m_list, QStringLiteral("dave")).siblingAtColumn(1).data().toString(), QStringLiteral("12.5"));
        Show(QStringLiteral("carla"));
        QCOMPARE(EditText(m_page, "ratioEdit"), QStringLiteral("5"));
        // A second Change without edits sends nothing: the form was read again after the first.
        Show(QStringLiteral("bob"));
        // bob's group moves took effect: friends is his only public group left.
        QCOMPARE(Texts(Child<QListWidget>(m_page, "memberList")), QStringList{QStringLiteral("friends")});
        ClickButton(m_page, "changeButton");
        QCOMPARE(Changes(), QStringList());
    }

    void passwordIsSentButNeverShown()
    {
        Show(QStringLiteral("bob"));
        ClickButton(m_page, "changeButton");
        // An empty password box sends no CHPASS.
        QCOMPARE(Changes(), QStringList()); // an empty password box sends no CHPASS
        SetEditText(m_page, "passwordEdit", QStringLiteral("s3cret"));
        ClickButton(m_page, "changeButton");
        // The simulator's record masks passwords as the panes do.
        QCOMPARE(Changes(), QStringList{QStringLiteral("SITE CHPASS bob ********")});
        // The password box is emptied once the change ran.
        QCOMPARE(EditText(m_page, "passwordEdit"), QString());
        const QString console = Window().Layout()->ConsolePane()->Text();
        QVERIFY(console.contains(QStringLiteral("CHPASS bob ********")));
        // The typed password appears neither in the console nor in the status line.
        QVERIFY(!console.contains(QStringLiteral("s3cret")));
        QVERIFY(!Status().contains(QStringLiteral("s3cret")));
    }

    void rejectedCommandsLeaveTheListAsItWas()
    {
        // A rename the server refuses stops the change: the ratio would have gone to alice.
        Show(QStringLiteral("bob"));
        // alice already exists, so the server refuses the rename.
        SetEditText(m_page, "userEdit", QStringLiteral("alice"));
        SetEditText(m_page, "ratioEdit", QStringLiteral("7"));
        ClickButton(m_page, "changeButton");
        // Nothing after the refused RENUSER goes, so the ratio 7 never reaches alice.
        QCOMPARE(Changes(), QStringList{QStringLiteral("SITE RENUSER bob alice")});
        QVERIFY(FindRow(m_list, QStringLiteral("bob")).isValid());
        // The list keeps its 9 rows and bob keeps his.
        QCOMPARE(m_list->model()->rowCount(), 9);
        QVERIFY2(Status().contains(QStringLiteral("Rejected: RENUSER bob alice")), qPrintable(Status()));
        QCOMPARE(EditText(m_page, "userEdit"), QStringLiteral("bob"));
        // The form is read again and shows bob's stored ratio 3, not the typed 7.
        QCOMPARE(EditText(m_page, "ratioEdit"), QStringLiteral("3"));

        // Values that cannot make a command send nothing.
        SetEditText(m_page, "creditsEdit", QStringLiteral("lots"));
        ClickButton(m_page, "changeButton");
        // A value that can't become a command stops the whole change before anything is sent.
        QCOMPARE(Changes(), QStringList());
        QVERIFY(Status().contains(QStringLiteral("lots")));
    }

    void changeRunsWithItsButtonsDisabledAndCanBeStopped()
    {
        Show(QStringLiteral("bob"));
        CommandProgress* progress = Child<CommandProgress>(m_page, "commandProgress");
        QList<bool> changeEnabled;
        // Records whether Change is enabled each time the run starts or stops; the third call is
        // the start of the second change, so the stop is clicked before its first command.
        connect(progress, &CommandProgress::runningChanged, this, [&](bool running) {
            changeEnabled << Child<QPushButton>(m_page, "changeButton")->isEnabled();
            if (running && changeEnabled.size() == 3)
                Child<QPushButton>(progress, "stopButton")->click();
        });
        SetEditText(m_page, "ratioEdit", QStringLiteral("4"));
        SetEditText(m_page, "commentEdit", QStringLiteral("Still uploads"));
        ClickButton(m_page, "changeButton");
        // The comment goes before the ratio though the ratio was typed first.
        QCOMPARE(Changes(), (QStringList{QStringLiteral("SITE CHANGE bob comment Still uploads"),
                                         QStringLiteral("SITE CHANGE bob ratio 4")}));
        QCOMPARE(Status(), QStringLiteral("2 of 2 commands accepted."));
        // One run gives two calls: disabled while running, enabled again after.
        QCOMPARE(changeEnabled, (QList<bool>{false, true}));
        // Delete stays enabled once the run is over.
        QVERIFY(Child<QPushButton>(m_page, "deleteButton")->isEnabled());

        // Stop before the first command: nothing goes.
        SetEditText(m_page, "ratioEdit", QStringLiteral("6"));
        ClickButton(m_page, "changeButton");
        QCOMPARE(Changes(), QStringList());
        // The stop leaves the one command unsent, and the status counts it.
        QCOMPARE(Status(), QStringLiteral("Stopped: 0 of 1 commands accepted, 1 not sent."));
    }

    void addUserWithAndWithoutMasks()
    {
        // Runs the added handler when a dialog named AddUserDialog is shown, and counts each
        // showing it answered.
        ModalScript script;
        script.Add("AddUserDialog", [&](QWidget* dialog) {
            // The group combo starts on Empty.
            QCOMPARE(Child<QComboBox>(dialog, "groupCombo")->currentText(), QStringLiteral("Empty"));
            ClickButton(dialog, "addUserButton");
            // Add with an empty name and then an empty password each shows a message and keeps the
            // dialog open.
            QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No User Name specified"));
            SetEditText(dialog, "userEdit", QStringLiteral("newbie"));
            ClickButton(dialog, "addUserButton");
            QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No User Password specified"));
            QVERIFY(dialog->isVisible());
            SetEditText(dialog, "passwordEdit", QStringLiteral("pw1"));
            Child<QComboBox>(dialog, "groupCombo")->setCurrentText(QStringLiteral("friends"));
            ClickButton(dialog, "addUserButton");
        });
        ClickButton(m_page, "addButton");
        QCOMPARE(script.Answered(), 1);
        // The add is followed by SITE USER for the new user so it can be shown; the password goes
        // masked.
        QCOMPARE(m_site->NewCommands(), (QStringList{QStringLiteral("SITE GADDUSER friends newbie ********"),
                                                     QStringLiteral("SITE USER newbie")}));
        // 9 users plus newbie make 10 rows, and newbie becomes the selected user shown in the
        // form.
        QCOMPARE(m_list->model()->rowCount(), 10);
        QCOMPARE(Status(), QStringLiteral("1 of 1 command accepted."));
        QCOMPARE(m_page->SelectedName(), QStringLiteral("newbie"));
        QCOMPARE(EditText(m_page, "userEdit"), QStringLiteral("newbie"));
        // The dialog's password never reaches the console.
        QVERIFY(!Window().Layout()->ConsolePane()->Text().contains(QStringLiteral("pw1")));

        script.Add("AddUserDialog", [&](QWidget* dialog) {
            QCOMPARE(EditText(dialog, "userEdit"), QString()); // every showing starts empty
            SetEditText(dialog, "userEdit", QStringLiteral("masked"));
            SetEditText(dialog, "passwordEdit", QStringLiteral("pw2"));
            SetEditText(dialog, "ip0Edit", QStringLiteral("*@10.0.0.1"));
            // Masks typed into slots 0 and 2, with slot 1 left empty.
            SetEditText(dialog, "ip2Edit", QStringLiteral("*@10.0.0.3"));
            Child<QComboBox>(dialog, "groupCombo")->setCurrentText(QStringLiteral("users"));
            ClickButton(dialog, "addUserButton");
        });
        ClickButton(m_page, "addButton");
        // Only filled mask slots are sent, in slot order.
        QCOMPARE(Changes(), QStringList{QStringLiteral("SITE GADDUSER users masked ******** *@10.0.0.1 *@10.0.0.3")});
        // The form shows the two masks in slots 0 and 1, with no gap between them.
        QCOMPARE(EditText(m_page, "ip1Edit"), QStringLiteral("*@10.0.0.3"));

        // The server refuses a mask without "@": the dialog stays with what was typed, the list as it was.
        script.Add("AddUserDialog", [&](QWidget* dialog) {
            SetEditText(dialog, "userEdit", QStringLiteral("third"));
            SetEditText(dialog, "passwordEdit", QStringLiteral("pw3"));
            SetEditText(dialog, "ip0Edit", QStringLiteral("nomask"));
            ClickButton(dialog, "addUserButton");
            // A refused add keeps the dialog open with a warning and the typed values.
            QVERIFY(dialog->isVisible());
            QCOMPARE(MessageBox::lastShown().icon, MessageBox::Icon::Warning);
            QCOMPARE(EditText(dialog, "userEdit"), QStringLiteral("third"));
            // Cancel closes the dialog and ends the third showing.
            ClickButton(dialog, "cancelButton");
        });
        ClickButton(m_page, "addButton");
        // Three showings so far, each answered by its own handler.
        QCOMPARE(script.Answered(), 3);
        // The group left at Empty is sent as the group of the add.
        QCOMPARE(Changes(), QStringList{QStringLiteral("SITE GADDUSER Empty third ******** nomask")});
        // 9 users plus newbie and masked make 11 rows; the refused third is not added.
        QCOMPARE(m_list->model()->rowCount(), 11);
        QVERIFY(!FindRow(m_list, QStringLiteral("third")).isValid());
    }

    void deleteRefreshAndTheConsole()
    {
        Show(QStringLiteral("erin"));
        ClickButton(m_page, "deleteButton");
        // Delete asks no question on this page and sends DELUSER for the shown user.
        QCOMPARE(Changes(), QStringList{QStringLiteral("SITE DELUSER erin")});
        QVERIFY(!FindRow(m_list, QStringLiteral("erin")).isValid());
        // The header total falls from 9 to 8 and the form is emptied.
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 8"));
        QCOMPARE(EditText(m_page, "userEdit"), QString());
        ClickButton(m_page, "deleteButton");
        QCOMPARE(Changes(), QStringList()); // nothing selected, nothing deleted

        // A user added behind the page's back shows after Refresh.
        QVERIFY(Window().Ftp().SendSiteCommandUnrecorded("GADDUSER users ghost pw", false, false));
        m_site->NewCommands();
        Show(QStringLiteral("bob"));
        ClickButton(m_page, "refreshButton");
        // Refresh reads the active and then the deleted users.
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE USERS"), QStringLiteral("SITE USERS DELETED")}));
        QVERIFY(FindRow(m_list, QStringLiteral("ghost")).isValid());
        // Refresh keeps the selected user.
        QCOMPARE(m_page->SelectedName(), QStringLiteral("bob"));

        // A user command typed in the console refreshes the list; a button's %U is the selected user.
        Window().Layout()->CommandLine()->setEditText(QStringLiteral("gadduser friends typed pw"));
        Window().Console()->Console().SendTypedCommand();
        // A user command typed in the console makes the list read again without Refresh.
        QVERIFY(FindRow(m_list, QStringLiteral("typed")).isValid());
        QCOMPARE(m_page->SelectedName(), QStringLiteral("bob"));
        m_site->NewCommands();
        // %U is replaced by the name the user page has selected.
        Window().Console()->Console().RunButtonCommand("SITE STATS %U", true, false);
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE STATS bob")});
    }

    void creditsSortAsNumbersAndTheFilterFindsUsers()
    {
        // Credits sort as numbers, so "38.6" comes first; as text "9.0" would come before it.
        m_list->sortByColumn(1, Qt::DescendingOrder);
        QStringList credits = ColumnTexts(m_list, 1);
        QCOMPARE(credits.first(), QStringLiteral("38.6"));
        for (int i = 1; i < credits.size(); ++i)
            QVERIFY2(credits[i - 1].toDouble() >= credits[i].toDouble(), qPrintable(credits.join(u' ')));

        auto* filter = Child<QLineEdit>(m_page, "userFilterEdit");
        // The filter ignores case and matches the group column, giving the 4 users in users.
        filter->setText(QStringLiteral("USERS"));
        QCOMPARE(ColumnTexts(m_list, 2), QStringList(4, QStringLiteral("users")));
        filter->setText(QStringLiteral("ali"));
        // "ali" matches only alice.
        QCOMPARE(ColumnTexts(m_list), QStringList{QStringLiteral("alice")});
        filter->clear();
        // Clearing the filter brings all 9 rows back.
        QCOMPARE(m_list->model()->rowCount(), 9);
    }

    void columnWidthsComeFromAndGoToTheSettings()
    {
        QHeaderView* header = m_list->header();
        // The first column opens at least 100 pixels wide.
        QVERIFY(header->sectionSize(0) >= 100);
        header->resizeSection(0, 150);
        // Widths go to the settings only when StoreColumnWidths runs, one entry per column, 5 in
        // all.
        Window().Pages()->StoreColumnWidths();
        QCOMPARE(Window().Settings().glUserColWidth.size(), size_t(5));
        QCOMPARE(Window().Settings().glUserColWidth[0], 150);
    }
};

// Expands to a main that runs every private slot as a test, with init before and cleanup after
// each.
QTEST_MAIN(TestGLUserPage)
#include "tst_GLUserPage.moc"
