// The glFTPD extended user list against the simulator: Get All Info and Refresh (what they query, the
// list filling in, Stop, a window that keeps painting), the header totals, double-click details, and
// the cache written and read back.
#include "daemons/glftpd/GLUserData.h"
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/MessageBox.h"
#include "ui/ConnectionManager.h"
#include "ui/MainLayout.h"
#include "ui/MainWindow.h"
#include "ui/glftpd/GLExtUserListDialog.h"
#include "ui/glftpd/GLPages.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Site id that Start uses by default; CachePath names the cache file after this id, so the file it
// opens is the one written for a site started with the default.
constexpr int kSiteId = 4;

// Reads every horizontal header's display text in column order; several headers hold running
// totals such as "Total: 3" rather than fixed titles, so tests compare them after each change.
QStringList Headers(QTreeView* view)
{
    QStringList headers;
    for (int i = 0; i < view->model()->columnCount(); ++i)
        headers << view->model()->headerData(i, Qt::Horizontal).toString();
    return headers;
}

// Every cell of view, row by row in view order.
QList<QStringList> Cells(QTreeView* view)
{
    QList<QStringList> rows;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            row << view->model()->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// Counts only commands of the exact form "SITE USER <name>" with one name and no spaces. For
// example, "SITE USER alice" counts, while "SITE USERS" and "SITE USERS DELETED" do not.
int UserQueries(const QStringList& commands)
{
    return static_cast<int>(commands.filter(QRegularExpression(QStringLiteral("^SITE USER \\S+$"))).size());
}

} // namespace

class TestGLExtUserList : public QObject
{
    Q_OBJECT

private:
    // Owns the simulator and the main window; m_page and m_list point into that window and are
    // valid only while m_site lives.
    std::unique_ptr<SimulatedSite> m_site;
    GLExtUserListDialog* m_page = nullptr;
    QTreeView* m_list = nullptr;

    MainWindow& Window() { return m_site->Window(); }
    QString Status() { return Child<CommandProgress>(m_page, "commandProgress")->Text(); }

    // The page is made the current tab before NewCommands drains the startup traffic, so later
    // command lists hold only what the test itself caused.
    void Start(QStringList simulatorArguments = {}, int siteId = kSiteId)
    {
        m_site =
            std::make_unique<SimulatedSite>(QStringLiteral("glftpd"), "glFTPD", std::move(simulatorArguments), siteId);
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        m_page = Window().Glftpd()->ExtUserList();
        m_list = Child<QTreeView>(m_page, "extUserList");
        Window().Layout()->PageTabs()->setCurrentWidget(m_page);
        m_site->NewCommands();
    }

    // Builds the path by appending "ExtCache/<kSiteId>" straight onto the config directory string;
    // with the default id that is ".../ExtCache/4".
    QString CachePath() const
    {
        return QString::fromStdString(m_site->ConfigDirectory()) + QStringLiteral("ExtCache/") +
               QString::number(kSiteId);
    }

private slots:
    // Each test starts its own simulator, so resetting here stops the one the finished test used.
    void cleanup() { m_site.reset(); }

    void threeUsersGiveA33LineCacheReadBackAlike()
    {
        Start();
        // Down to three users: demo, bob and alice.
        for (const char* user : {"glftpd", "carol", "dave", "erin", "heidi", "averyveryverylongname23"})
            QVERIFY(Window().Ftp().SendSiteCommandUnrecorded(std::string("DELUSER ") + user, false, false));
        QVERIFY(Window().Connections()->RefreshLists(true, false, false));
        // Leaves the page and comes back after the reload, then drains the commands this caused so
        // the query counts below start from zero.
        Window().Layout()->PageTabs()->setCurrentIndex(0);
        Window().Layout()->PageTabs()->setCurrentWidget(m_page);
        m_site->NewCommands();
        QCOMPARE(m_list->model()->rowCount(), 3);
        // From column 6 on the titles are fixed; columns 0, 1 and 4 instead carry totals that are
        // checked one by one below.
        QCOMPARE(Headers(m_list).mid(6),
                 (QStringList{QStringLiteral("Created"), QStringLiteral("Last Seen"), QStringLiteral("Comment"),
                              QStringLiteral("Logins"), QStringLiteral("Ratio")}));
        QCOMPARE(Headers(m_list)[0], QStringLiteral("Total: 3"));
        QVERIFY2(Headers(m_list)[1].startsWith(QStringLiteral("Credits: ")), qPrintable(Headers(m_list)[1]));
        QVERIFY(Headers(m_list)[4].startsWith(QStringLiteral("UL: ")) &&
                Headers(m_list)[4].endsWith(QStringLiteral(" MB")));
        // The headers add the column up.
        qint64 uploaded = 0;
        // Sums column 4; cells of 10, 20 and 5 would have to give the header "UL: 35 MB".
        for (const QString& cell : ColumnTexts(m_list, 4))
            uploaded += cell.toLongLong();
        QCOMPARE(Headers(m_list)[4], QStringLiteral("UL: %1 MB").arg(uploaded));
        // Column 3 shows "---" for a user whose details have not been read yet.
        QCOMPARE(ColumnTexts(m_list, 3), QStringList(3, QStringLiteral("---")));

        // Get All Info queries every user once; a second time nothing.
        ClickButton(m_page, "getAllInfoButton");
        // The first run sends exactly one SITE USER per user and nothing else, and it logs one
        // line per user in the progress box.
        const QStringList first = m_site->NewCommands();
        QCOMPARE(UserQueries(first), 3);
        QCOMPARE(first.size(), 3);
        QCOMPARE(Status(), QStringLiteral("Details of 3 of 3 users read."));
        QCOMPARE(Child<QPlainTextEdit>(m_page, "progressEdit")->blockCount(), 3);
        QVERIFY(!ColumnTexts(m_list, 3).contains(QStringLiteral("---")));
        ClickButton(m_page, "getAllInfoButton");
        // Every user already has details, so a second Get All Info sends nothing at all.
        QCOMPARE(m_site->NewCommands(), QStringList());
        // Refresh asks every user each time.
        ClickButton(m_page, "refreshButton");
        QCOMPARE(UserQueries(m_site->NewCommands()), 3);
        ClickButton(m_page, "refreshButton");
        QCOMPARE(UserQueries(m_site->NewCommands()), 3);

        // Snapshot taken before writing, so the read-back can be compared with it after the site
        // has changed.
        const QList<QStringList> shown = Cells(m_list);
        const QStringList headers = Headers(m_list);
        ClickButton(m_page, "writeCacheButton");
        QFile file(CachePath());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(CachePath()));
        const QByteArray text = file.readAll();
        // Three users give 33 newline-ended lines with no carriage returns, and the file must not
        // be readable by group or others.
        QCOMPARE(text.count('\n'), 33);
        QVERIFY(!text.contains('\r'));
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        // What the cache gives back is what was written, whatever the site holds now.
        QVERIFY(Window().Ftp().SendSiteCommandUnrecorded("DELUSER bob", false, false));
        QVERIFY(Window().Connections()->RefreshLists(true, false, false));
        QCOMPARE(m_list->model()->rowCount(), 2);
        ClickButton(m_page, "readCacheButton");
        // Reading the cache brings back all three rows and the same header totals, bob included.
        QCOMPARE(Cells(m_list), shown);
        QCOMPARE(Headers(m_list), headers);
        QCOMPARE(Status(), QStringLiteral("Cache read: 3 users."));
        // The site's tables did not change: Get All Info asks the server about the users it has, which
        // the listing read again left unqueried.
        m_site->NewCommands();
        ClickButton(m_page, "getAllInfoButton");
        // Only the two users the reload left unread are queried, and the list then shows the
        // site's two users again instead of the cached three.
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE USER alice"), QStringLiteral("SITE USER demo")}));
        QCOMPARE(m_list->model()->rowCount(), 2);
        // Every control on the page must have a label.
        QCOMPARE(UnlabelledControls(m_page), QStringList());
    }

    void doubleClickReadsOneUser()
    {
        Start();
        // Before activation the user's column 3 is "---"; activation must send exactly one query
        // for that user and nothing more.
        QVERIFY(SelectRow(m_list, QStringLiteral("heidi")));
        QCOMPARE(m_list->currentIndex().siblingAtColumn(3).data().toString(), QStringLiteral("---"));
        emit m_list->activated(m_list->currentIndex());
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USER heidi")});
        QCOMPARE(m_list->currentIndex().siblingAtColumn(3).data().toString(), QStringLiteral("*STAFF"));
        // Column 8 is "Comment" by the header titles checked in the first test.
        QCOMPARE(m_list->currentIndex().siblingAtColumn(8).data().toString(), QStringLiteral("Nuker"));
        QCOMPARE(Status(), QStringLiteral("Details of heidi read."));
        // The user page's list shows the same table.
        QCOMPARE(Window()
                     .Glftpd()
                     ->Data()
                     .users.ActiveUsers()
                     .Details(Window().Glftpd()->Data().users.ActiveUsers().Find("heidi"))
                     .comment,
                 std::string("Nuker"));
    }

    void cacheMessagesWithoutAFile()
    {
        // Site id -1 gives a site with no cache; both buttons show the same message, and no file
        // named after -1 is created.
        Start({}, -1);
        ClickButton(m_page, "writeCacheButton");
        ClickButton(m_page, "readCacheButton");
        QCOMPARE(MessageBox::shown().size(), 2);
        for (const MessageBox::Shown& shown : MessageBox::shown())
            QCOMPARE(shown.text, QStringLiteral("Cache system not supported when quickconnected"));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(m_site->ConfigDirectory()) + QStringLiteral("ExtCache/-1")));
        // Stopped before clearing the recorded message boxes and starting a site with the default
        // id.
        m_site.reset();

        MessageBox::clearShown();
        Start();
        ClickButton(m_page, "readCacheButton");
        QCOMPARE(MessageBox::lastShown().text,
                 QStringLiteral("Failure to read Cache file\nUnable to open Cache file for: Demo glFTPD"));
        // A failed read leaves the nine listed users in place.
        QCOMPARE(m_list->model()->rowCount(), 9);
        // A cache that cannot be written (its folder is a file) says so.
        QFile blocker(QString::fromStdString(m_site->ConfigDirectory()) + QStringLiteral("ExtCache"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ClickButton(m_page, "writeCacheButton");
        QCOMPARE(MessageBox::lastShown().text,
                 QStringLiteral("Failure to write Cache file\nUnable to open Cache file for: Demo glFTPD"));
    }

    void getAllInfoFillsInPaintsAndStops()
    {
        // Enough users and a slow enough server that the fetch spans many event-loop turns.
        Start({QStringLiteral("--users"), QStringLiteral("300"), QStringLiteral("--latency"), QStringLiteral("3")});
        const int users = m_list->model()->rowCount();
        QVERIFY2(users >= 250, qPrintable(QString::number(users)));
        auto* progress = Child<CommandProgress>(m_page, "commandProgress");
        auto* names = Child<QPlainTextEdit>(m_page, "progressEdit");
        int ticks = 0;
        int detailsSeenWhileRunning = 0;
        bool getAllInfoEnabled = true;
        QTimer timer;
        timer.setInterval(1);
        // Runs only while the fetch is running. It records whether Get All Info is enabled, and
        // once 40 names are logged it counts the rows already filled in and presses Stop.
        connect(&timer, &QTimer::timeout, this, [&] {
            if (!progress->IsRunning())
                return;
            ++ticks;
            getAllInfoEnabled = Child<QPushButton>(m_page, "getAllInfoButton")->isEnabled();
            if (names->blockCount() >= 40 && detailsSeenWhileRunning == 0) {
                // The answers so far are in the list already.
                detailsSeenWhileRunning = static_cast<int>(users - ColumnTexts(m_list, 3).count(QStringLiteral("---")));
                Child<QPushButton>(progress, "stopButton")->click();
            }
        });
        timer.start();
        ClickButton(m_page, "getAllInfoButton");
        timer.stop();
        // Counts how many users were actually queried before Stop took effect.
        const int queried = UserQueries(m_site->NewCommands());
        QVERIFY2(detailsSeenWhileRunning >= 30, qPrintable(QString::number(detailsSeenWhileRunning)));
        // At least 20 timer ticks show the event loop kept running during the fetch.
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        // The button was disabled during the run and is enabled again afterwards.
        QVERIFY(!getAllInfoEnabled);
        QVERIFY(Child<QPushButton>(m_page, "getAllInfoButton")->isEnabled());
        QVERIFY2(queried >= 40 && queried < users, qPrintable(QString::number(queried)));
        // The status line must name the queried and total counts; for example, 57 read out of 300
        // gives "Stopped: details of 57 of 300 users read".
        QVERIFY2(Status().startsWith(QStringLiteral("Stopped: details of %1 of %2 users read").arg(queried).arg(users)),
                 qPrintable(Status()));
        // Get All Info goes on with the users not read yet.
        int second = 0;
        // Presses Stop on the next event-loop turn after the run starts, so at most one query goes
        // out.
        connect(progress, &CommandProgress::runningChanged, this, [&](bool running) {
            if (running)
                QTimer::singleShot(0, Child<QPushButton>(progress, "stopButton"), &QPushButton::click);
        });
        ClickButton(m_page, "getAllInfoButton");
        second = UserQueries(m_site->NewCommands());
        QVERIFY(second <= 1);
        // The second run covers only the users the first one left; with 300 users and 57 read,
        // that is "of 243 users read".
        QVERIFY2(Status().contains(QStringLiteral("of %1 users read").arg(users - queried)), qPrintable(Status()));
    }
};

QTEST_MAIN(TestGLExtUserList)
#include "tst_GLExtUserList.moc"
