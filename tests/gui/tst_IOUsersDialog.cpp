/*
 * Tests the IOFTPD user page against a simulated site that records the commands it receives. Each
 * test gets a fresh site from init and loses it in cleanup, so a deleted or changed user never
 * carries over into the next test. The tests drive the page only through named child widgets, then
 * check two things: the exact SITE commands the site collected since the last NewCommands call,
 * and what the list and editors show afterwards.
 */
#include "gui/support/Captions.h"
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "toolkit/MessageBox.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Returns the display text in one column of the row whose user is given, found through FindRow;
// column 1 holds the group and column 2 the week figure.
QString Cell(QTreeView* view, const QString& user, int column)
{
    return FindRow(view, user).siblingAtColumn(column).data().toString();
}

} // namespace

class TestIOUsersDialog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A new site per test, started before the page is looked up, so the window already holds a
        // connected user list.
        m_site = std::make_unique<SimulatedSite>(QStringLiteral("ioftpd"), "IOFTPD");
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        m_page = m_site->Window().findChild<QWidget*>(QStringLiteral("ioUsersPage"));
        QVERIFY(m_page);
        // The page and list pointers belong to the window inside m_site and become dangling once
        // cleanup resets it.
        m_list = Child<QTreeView>(m_page, "userList");
    }
    void cleanup() { m_site.reset(); }

    void connectingFillsTheListAndTheFilterNarrowsIt()
    {
        QCOMPARE(m_site->TabTitles().value(0), QStringLiteral("User functions"));
        QCOMPARE(ColumnTexts(m_list).size(), 9);
        // The first column's header carries the row count, so it has to follow additions and
        // deletions.
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 9"));
        QCOMPARE(Cell(m_list, QStringLiteral("alice"), 2), QStringLiteral("517MB"));
        // Both checks return the offending widgets, so an empty list means every control has a
        // label and no caption is cut off.
        QCOMPARE(UnlabelledControls(m_page), QStringList{});
        QCOMPARE(CutCaptions(m_page), QStringList{});

        // Neither listed name contains SITEOPS, so the filter matches on more than the user name;
        // clearing it afterwards restores all nine rows for the sort check.
        SetEditText(m_page, "userFilterEdit", QStringLiteral("SITEOPS"));
        QCOMPARE(ColumnTexts(m_list), (QStringList{QStringLiteral("demo"), QStringLiteral("heidi")}));
        SetEditText(m_page, "userFilterEdit", QString());

        // Week figures sort as numbers: 82MB before 141MB.
        m_list->sortByColumn(2, Qt::AscendingOrder);
        // Text order would put "141MB" ahead of "82MB", so checking both ends shows the sort works
        // on the numeric value.
        const QStringList up = ColumnTexts(m_list, 2);
        QCOMPARE(up.first(), QStringLiteral("82MB"));
        QCOMPARE(up.last(), QStringLiteral("517MB"));
    }

    void aUserIsShownAndChangeSendsTheDifferences()
    {
        QVERIFY(SelectRow(m_list, QStringLiteral("bob")));
        // Selecting a row asks the server for that one user and nothing else.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE UINFO bob")});
        QCOMPARE(EditText(m_page, "userEdit"), QStringLiteral("bob"));
        QCOMPARE(EditText(m_page, "groupEdit"), QStringLiteral("users"));
        QCOMPARE(EditText(m_page, "taglineEdit"), QStringLiteral("Never sleeps"));
        QCOMPARE(EditText(m_page, "ratioEdit"), QStringLiteral("3"));
        QCOMPARE(EditText(m_page, "ip1Edit"), QStringLiteral("*@10.148.214.*"));
        QCOMPARE(EditText(m_page, "ip2Edit"), QString());

        Child<QPushButton>(m_page, "changeButton")->click();
        // With no edits, Change sends nothing, so only fields that differ from the loaded user are
        // sent.
        QCOMPARE(m_site->NewCommands(), QStringList{});

        SetEditText(m_page, "creditsEdit", QStringLiteral("5"));
        SetEditText(m_page, "groupEdit", QStringLiteral("friends"));
        SetEditText(m_page, "ip1Edit", QStringLiteral("*@1.2.3.4"));
        SetEditText(m_page, "taglineEdit", QStringLiteral("two  blanks"));
        Child<QPushButton>(m_page, "changeButton")->click();
        // Credits are typed in megabytes and sent multiplied by 1000 (5 becomes 5000). The group
        // change goes first, the tagline keeps its double blank, and an IP is replaced by deleting
        // the old mask and then adding the new one.
        QCOMPARE(
            m_site->NewCommands(),
            (QStringList{QStringLiteral("SITE CHGRP bob users friends"), QStringLiteral("SITE CHANGE bob CREDITS 5000"),
                         QStringLiteral("SITE CHANGE bob TAGLINE two  blanks"),
                         QStringLiteral("SITE DELIP bob *@10.148.214.*"), QStringLiteral("SITE ADDIP bob *@1.2.3.4")}));
        QCOMPARE(Cell(m_list, QStringLiteral("bob"), 1), QStringLiteral("friends"));

        // What the server now says: the typed megabytes came back as they were typed.
        QVERIFY(SelectRow(m_list, QStringLiteral("alice")));
        // Moving away and back makes the page ask SITE UINFO again, so the editors now show the
        // server's stored values and not the typed text.
        QVERIFY(SelectRow(m_list, QStringLiteral("bob")));
        QCOMPARE(EditText(m_page, "creditsEdit"), QStringLiteral("5"));
        QCOMPARE(EditText(m_page, "ip1Edit"), QStringLiteral("*@1.2.3.4"));
        QCOMPARE(EditText(m_page, "taglineEdit"), QStringLiteral("two  blanks"));
        // Drops the two UINFO commands so that the next comparison sees only the group change.
        m_site->NewCommands();

        // A group the server does not know: rejected, and the list keeps the old one.
        SetEditText(m_page, "groupEdit", QStringLiteral("nosuchgroup"));
        Child<QPushButton>(m_page, "changeButton")->click();
        // The command is still sent; the server's refusal is what keeps the old group in the list
        // and puts "Rejected" in the progress label.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE CHGRP bob friends nosuchgroup")});
        QCOMPARE(Cell(m_list, QStringLiteral("bob"), 1), QStringLiteral("friends"));
        QVERIFY(Child<QLabel>(m_page, "progressLabel")->text().contains(QStringLiteral("Rejected")));

        // Megabytes with a unit: refused, nothing sent, the typed text stays.
        SetEditText(m_page, "groupEdit", QStringLiteral("friends"));
        // The group is reset and a password is set so that a change is pending, yet the bad
        // credits value blocks everything: the value is checked before any command goes out.
        SetEditText(m_page, "creditsEdit", QStringLiteral("5MB"));
        SetEditText(m_page, "passwordEdit", QStringLiteral("pw"));
        Child<QPushButton>(m_page, "changeButton")->click();
        QCOMPARE(m_site->NewCommands(), QStringList{});
        QVERIFY(MessageBox::lastShown().text.contains(QStringLiteral("Credits(MB)")));
        QCOMPARE(EditText(m_page, "creditsEdit"), QStringLiteral("5MB"));
    }

    void deleteAsksAndRemovesTheRow()
    {
        QVERIFY(SelectRow(m_list, QStringLiteral("carol")));
        // Drops the UINFO sent by the selection.
        m_site->NewCommands();
        // The next message box answers No, so the delete must send nothing.
        MessageBox::setNextAnswer(QMessageBox::No);
        Child<QPushButton>(m_page, "deleteButton")->click();
        QCOMPARE(m_site->NewCommands(), QStringList{});

        MessageBox::setNextAnswer(QMessageBox::Yes);
        Child<QPushButton>(m_page, "deleteButton")->click();
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE DELUSER carol")});
        QVERIFY(!FindRow(m_list, QStringLiteral("carol")).isValid());
        // After the delete the row is gone, the header count drops from 9 to 8, and the editors
        // are emptied.
        QCOMPARE(m_list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total: 8"));
        QCOMPARE(EditText(m_page, "userEdit"), QString());
    }

private:
    std::unique_ptr<SimulatedSite> m_site;
    QWidget* m_page = nullptr;
    QTreeView* m_list = nullptr;
};

QTEST_MAIN(TestIOUsersDialog)
#include "tst_IOUsersDialog.moc"
