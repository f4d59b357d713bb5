// The glFTPD site page against the simulator: the statistics buttons with their entries and group
// filter and the sum they show, the period summary, credits per group, the users online with kill,
// kick, user info and stats, and the commands that only show a text of the daemon.
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/SiteStatistics.h"
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "ui/MainLayout.h"
#include "ui/MainWindow.h"
#include "ui/console/MainConsole.h"
#include "ui/console/ReplyPaneWidget.h"
#include "ui/glftpd/GLPages.h"
#include "ui/glftpd/GLSitePage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Megabytes of a sum box ("12.345 GB" is 12345).
qint64 Megabytes(const QString& text)
{
    // Drives the glFTPD site page of a logged-on simulated site and checks the commands each
    // button sends and what the page shows back. Each test builds a fresh SimulatedSite in init
    // with the page on top and the logon's commands drained; cleanup destroys it. Sum boxes are
    // checked against SumOfLastReply, which runs the same sitekeep functions over the reply the
    // FTP connection holds after the last command, so the expected text comes from that reply
    // rather than a fixed number. Megabytes strips " GB" and the decimal point, so it only gives
    // megabytes for texts with exactly three decimals, as the period test's pattern requires.
    return QString(text).remove(QStringLiteral(" GB")).remove(u'.').toLongLong();
}

} // namespace

class TestGLSitePage : public QObject
{
    Q_OBJECT

private:
    // Owns the site and window that m_page points into; m_page is valid only between init and
    // cleanup.
    std::unique_ptr<SimulatedSite> m_site;
    GLSitePage* m_page = nullptr;

    MainWindow& Window() { return m_site->Window(); }
    // The page's status label, which names the last command and the start of its reply.
    QString Status() { return Child<QLabel>(m_page, "statusLabel")->text(); }
    QTreeView* List(const char* name) { return Child<QTreeView>(m_page, name); }
    // Column header text of a view, used to read totals such as "Credits: 0 MB".
    QString Header(QTreeView* view, int column) { return view->model()->headerData(column, Qt::Horizontal).toString(); }

    // The sum the page should show for the reply the last command got.
    QString SumOfLastReply(int column)
    {
        // Window().Ftp().m_reply is the reply of the last command sent, so this must be called
        // right after the button whose sum is checked.
        return QString::fromStdString(
            sitekeep::FormatStatisticsSum(sitekeep::SumStatistics(Window().Ftp().m_reply, column)));
    }

private slots:
    void init()
    {
        m_site = std::make_unique<SimulatedSite>(QStringLiteral("glftpd"), "glFTPD");
        QVERIFY2(m_site->Start(), qPrintable(m_site->Error()));
        m_page = Window().Glftpd()->SitePage();
        Window().Layout()->PageTabs()->setCurrentWidget(m_page);
        // Drops the commands of the logon so each test compares only its own commands.
        m_site->NewCommands();
    }

    void cleanup() { m_site.reset(); }

    void statisticsWithEntriesFilterAndSum()
    {
        // Before any statistics button, the sum box holds a title instead of a value.
        QCOMPARE(EditText(m_page, "sumEdit"), QStringLiteral("-= Sum Of Stats =-"));
        QCOMPARE(EditText(m_page, "entriesEdit"), QStringLiteral("10"));
        auto* filter = Child<QComboBox>(m_page, "filterCombo");
        QCOMPARE(filter->currentText(), QStringLiteral("<ALL>"));
        // Index 0 is "<ALL>", so a group found at an index above 0 is one of the real entries.
        QVERIFY(filter->findText(QStringLiteral("users")) > 0);
        // Private groups come after the public ones in the filter.
        QVERIFY(filter->findText(QStringLiteral("*STAFF")) > filter->findText(QStringLiteral("Empty")));

        ClickButton(m_page, "alltimeUlButton");
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE ALUP 10")});
        // The sum is above zero and equals the sum of the reply's column 62 written in the page's
        // format.
        QVERIFY(Megabytes(EditText(m_page, "sumEdit")) > 0);
        QCOMPARE(EditText(m_page, "sumEdit"), SumOfLastReply(62));

        ClickButton(m_page, "todayDlButton");
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE DAYDN 10")});
        QCOMPARE(EditText(m_page, "sumEdit"), SumOfLastReply(62));

        // A private group goes without its "*"; group lists never take the filter.
        filter->setCurrentText(QStringLiteral("*STAFF"));
        SetEditText(m_page, "entriesEdit", QStringLiteral("5"));
        ClickButton(m_page, "todayDlButton");
        // The entries box gives the count 5, and the private group is sent with "=".
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE DAYDN 5 =STAFF")});
        filter->setCurrentText(QStringLiteral("users"));
        ClickButton(m_page, "monthUlButton");
        // The group statistics button sends GPAL with the count but no filter, although "users" is
        // still chosen.
        ClickButton(m_page, "alltimeGroupUlButton");
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE MONTHUP 5 =users"), QStringLiteral("SITE GPAL 5")}));
        QVERIFY(Megabytes(EditText(m_page, "sumEdit")) > 0);
        // The group reply is summed from column 67 instead of 62.
        QCOMPARE(EditText(m_page, "sumEdit"), SumOfLastReply(67));
        // The status starts with the command without "SITE", then the reply code.
        QVERIFY2(Status().startsWith(QStringLiteral("GPAL 5: 200")), qPrintable(Status()));

        // The console shows what the buttons sent.
        QVERIFY(Window().Layout()->ConsolePane()->Text().contains(QStringLiteral("SITE DAYDN 5 =STAFF")));
        // Every control on the page has a label naming it.
        QCOMPARE(UnlabelledControls(m_page), QStringList());
    }

    void periodSummaryFillsTwelveBoxes()
    {
        ClickButton(m_page, "periodButton");
        // One click sends the eight statistics commands in this order, download before upload in
        // each period, with the default 10 entries.
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE DAYDN 10"), QStringLiteral("SITE DAYUP 10"),
                              QStringLiteral("SITE WKDN 10"), QStringLiteral("SITE WKUP 10"),
                              QStringLiteral("SITE MONTHDN 10"), QStringLiteral("SITE MONTHUP 10"),
                              QStringLiteral("SITE ALDN 10"), QStringLiteral("SITE ALUP 10")}));
        // Each upload and download box must read whole gigabytes and exactly three decimals, such
        // as "12.345 GB".
        const QRegularExpression gigabytes(QStringLiteral("^\\d+\\.\\d{3} GB$"));
        for (const char* period : {"today", "week", "month", "alltime"}) {
            // Box names are built from the period, such as "todayUlEdit" and "todayDlEdit".
            const QString ul = EditText(m_page, qPrintable(QString::fromLatin1(period) + QStringLiteral("UlEdit")));
            const QString dl = EditText(m_page, qPrintable(QString::fromLatin1(period) + QStringLiteral("DlEdit")));
            const QString traffic =
                EditText(m_page, qPrintable(QString::fromLatin1(period) + QStringLiteral("TrafficEdit")));
            QVERIFY2(gigabytes.match(ul).hasMatch() && gigabytes.match(dl).hasMatch(), period);
            // Traffic is the sum of upload and download: 1.500 GB up and 2.250 GB down give 3750
            // MB, shown as "3.750 GB".
            QCOMPARE(Megabytes(traffic), Megabytes(ul) + Megabytes(dl));
        }
        QVERIFY(Megabytes(EditText(m_page, "alltimeTrafficEdit")) > 0);
        // All-time upload can never be less than the week's.
        QVERIFY(Megabytes(EditText(m_page, "alltimeUlEdit")) >= Megabytes(EditText(m_page, "weekUlEdit")));
    }

    void creditsPerGroupUpdateClearAndTheGroupsUsers()
    {
        QTreeView* credits = List("creditsList");
        ClickButton(m_page, "creditsUpdateButton");
        // Update reads the whole user list once and works the credits per group out of it.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USERS")});
        // One row per known group, including groups without members such as Empty, which shows
        // "0.0 GB".
        QCOMPARE(credits->model()->rowCount(), Window().Glftpd()->Data().groups.GroupCount());
        QCOMPARE(FindRow(credits, QStringLiteral("Empty")).siblingAtColumn(1).data().toString(),
                 QStringLiteral("0.0 GB"));
        QVERIFY(FindRow(credits, QStringLiteral("siteops"))
                    .siblingAtColumn(1)
                    .data()
                    .toString()
                    .endsWith(QStringLiteral(" GB")));
        // Column 1's header carries the credits total in gigabytes.
        QVERIFY2(Header(credits, 1).startsWith(QStringLiteral("Credits: ")) &&
                     Header(credits, 1).endsWith(QStringLiteral(" GB")),
                 qPrintable(Header(credits, 1)));

        QVERIFY(SelectRow(credits, QStringLiteral("siteops")));
        // Emits activated directly, as a double click or Enter on the row would.
        emit credits->activated(credits->currentIndex());
        // Activating a group lists its users.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USERS =siteops")});

        // Clear fits the credits column to its header again; the group names keep their width.
        credits->setColumnWidth(0, 333);
        ClickButton(m_page, "creditsClearButton");
        QCOMPARE(credits->model()->rowCount(), 0);
        // Clear empties the rows and drops the total from the header.
        QCOMPARE(Header(credits, 1), QStringLiteral("Credits"));
        QCOMPARE(credits->columnWidth(0), 333);
        // A typed command that moves users between groups brings the credits up to date.
        Window().Layout()->CommandLine()->setEditText(QStringLiteral("deluser erin"));
        // The typed deluser counts as a command that moves users between groups, so the credits
        // are read again without Update.
        Window().Console()->Console().SendTypedCommand();
        QCOMPARE(credits->model()->rowCount(), Window().Glftpd()->Data().groups.GroupCount());
        // erin was the only courier with credits, so couriers falls to "0.0 GB".
        QCOMPARE(FindRow(credits, QStringLiteral("couriers")).siblingAtColumn(1).data().toString(),
                 QStringLiteral("0.0 GB"));

        // No credits anywhere: every group "0.0 GB", the total "0 MB".
        QVERIFY(Window().Ftp().SendSiteCommandUnrecorded("CHANGE * credits 0", false, false));
        ClickButton(m_page, "creditsUpdateButton");
        // A zero total is shown as "0 MB", while the rows still read "0.0 GB".
        QCOMPARE(Header(credits, 1), QStringLiteral("Credits: 0 MB"));
        QCOMPARE(ColumnTexts(credits, 1),
                 QStringList(Window().Glftpd()->Data().groups.GroupCount(), QStringLiteral("0.0 GB")));
    }

    void onlineUsersKillKickInfoAndStats()
    {
        QTreeView* online = List("onlineList");
        // Without a row, the buttons that need one send nothing.
        for (const char* button : {"killButton", "kickButton", "userInfoButton", "userStatsButton"})
            ClickButton(m_page, button);
        QCOMPARE(m_site->NewCommands(), QStringList());

        ClickButton(m_page, "getInfoButton");
        // Get info sends SWHO and fills the list from its reply.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE SWHO")});
        // Column 1 holds the user names and column 0 the process ids, in the order of the reply.
        QCOMPARE(ColumnTexts(online, 1).mid(0, 3),
                 (QStringList{QStringLiteral("bob"), QStringLiteral("alice"), QStringLiteral("erin")}));
        QCOMPARE(ColumnTexts(online, 0).mid(0, 3),
                 (QStringList{QStringLiteral("12001"), QStringLiteral("12002"), QStringLiteral("12003")}));
        QVERIFY(ColumnTexts(online, 1).contains(QStringLiteral("demo")));
        // SWHO is read without echoing it to the console.
        QVERIFY(!Window().Layout()->ConsolePane()->Text().contains(QStringLiteral("SWHO")));

        QVERIFY(SelectRow(online, QStringLiteral("12001")));
        // Info and stats take the user name of the selected row, not its process id.
        ClickButton(m_page, "userInfoButton");
        ClickButton(m_page, "userStatsButton");
        QCOMPARE(m_site->NewCommands(),
                 (QStringList{QStringLiteral("SITE USER bob"), QStringLiteral("SITE STATS bob")}));
        // The buttons leave the current row where it was.
        QCOMPARE(online->currentIndex().data().toString(), QStringLiteral("12001"));
        emit online->activated(online->currentIndex());
        // Activating a row shows that user's info, as the info button does.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE USER bob")});

        // Kill and kick ask nothing, say what they acted on, and show who is left.
        QVERIFY(SelectRow(online, QStringLiteral("12002")));
        ClickButton(m_page, "killButton");
        // Kill sends the process id of the row, and an accepted kill is followed by SWHO to read
        // the list again.
        QCOMPARE(m_site->NewCommands(), (QStringList{QStringLiteral("SITE KILL 12002"), QStringLiteral("SITE SWHO")}));
        QVERIFY2(Status().startsWith(QStringLiteral("KILL 12002: 200")), qPrintable(Status()));
        QVERIFY(!ColumnTexts(online, 1).contains(QStringLiteral("alice")));
        QVERIFY(SelectRow(online, QStringLiteral("12003")));
        ClickButton(m_page, "kickButton");
        // Kick sends the user name of the row instead of the process id.
        QCOMPARE(m_site->NewCommands(), (QStringList{QStringLiteral("SITE KICK erin"), QStringLiteral("SITE SWHO")}));
        QVERIFY2(Status().startsWith(QStringLiteral("KICK erin: 200")), qPrintable(Status()));
        QVERIFY(!ColumnTexts(online, 1).contains(QStringLiteral("erin")));

        // A rejected kill changes nothing and says why.
        QVERIFY(SelectRow(online, QStringLiteral("12001")));
        // Kills bob's process behind the page so that the page's own kill of 12001 is refused.
        QVERIFY(Window().Ftp().SendSiteCommandUnrecorded("KILL 12001", false, false));
        // Drops the unrecorded KILL so the next check sees only the page's command.
        m_site->NewCommands();
        ClickButton(m_page, "killButton");
        // A refused kill is not followed by SWHO.
        QCOMPARE(m_site->NewCommands(), QStringList{QStringLiteral("SITE KILL 12001")});
        // The status shows the reply code, here one starting with 5.
        QVERIFY2(Status().startsWith(QStringLiteral("KILL 12001: 5")), qPrintable(Status()));
        // Without a new SWHO the list keeps bob.
        QVERIFY(ColumnTexts(online, 1).contains(QStringLiteral("bob")));
    }

    void directoryDupeAndInformationalCommands()
    {
        // The entries box feeds NEW, NUKES and UNNUKES; the dupe box feeds SEARCH, DUPE and
        // UNDUPE.
        SetEditText(m_page, "dirEntriesEdit", QStringLiteral("3"));
        SetEditText(m_page, "dupeEdit", QStringLiteral("Cool.Tool"));
        // Each pair is a button and the one command it must send.
        const QList<QPair<const char*, QString>> cases = {
            {"newButton", QStringLiteral("SITE NEW 3")},
            {"nukesButton", QStringLiteral("SITE NUKES 3")},
            {"unnukesButton", QStringLiteral("SITE UNNUKES 3")},
            {"searchButton", QStringLiteral("SITE SEARCH Cool.Tool")},
            {"dupeButton", QStringLiteral("SITE DUPE Cool.Tool")},
            {"welcomeButton", QStringLiteral("SITE WELCOME")},
            {"rulesButton", QStringLiteral("SITE RULES")},
            {"lastonButton", QStringLiteral("SITE LASTON")},
            {"siteTimeButton", QStringLiteral("SITE TIME")},
            {"loginLogButton", QStringLiteral("SITE LOGINS")},
            {"syslogButton", QStringLiteral("SITE SYSLOG")},
            {"versionButton", QStringLiteral("SITE VERS")},
            {"requestsButton", QStringLiteral("SITE REQUEST")},
            {"trafficButton", QStringLiteral("SITE TRAFFIC")},
            {"undupeButton", QStringLiteral("SITE UNDUPE Cool.Tool")},
        };
        for (const auto& [button, command] : cases) {
            ClickButton(m_page, button);
            // Compared per click, so a button that sent two commands or none fails at its own
            // case.
            QCOMPARE(m_site->NewCommands(), QStringList{command});
        }
        // Replies of these commands are shown in the console; the version reply is one of them.
        QVERIFY(Window().Layout()->ConsolePane()->Text().contains(QStringLiteral("glFTPD 2.12")));
    }
};

// Expands to a main that runs every private slot as a test, with init before and cleanup after
// each.
QTEST_MAIN(TestGLSitePage)
#include "tst_GLSitePage.moc"
