/*
 * Drives the monitor window end to end against local FTP simulators. Each case starts Simulator
 * servers, writes a temporary configuration with a one-second update time and one empty sound file
 * per event, stores sites on the simulators' ports, and opens a MonitorWindow on that directory.
 * The helpers in the anonymous namespace read back the site list, the event list and the online
 * user view. Simulator commands change the users, and the tests wait for the resulting events,
 * rows, sounds and status text. Every check after a change polls with a long timeout because the
 * window only learns of changes on its own update cycle.
 */
#include "gui/support/Captions.h"
#include "gui/support/Labels.h"
#include "gui/support/ModalScript.h"
#include "gui/support/Simulator.h"
#include "gui/support/TempConfig.h"
#include "gui/support/Widgets.h"
#include "monitor/MonitorWindow.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "store/WatchedSites.h"
#include "support/SampleSites.h"
#include "toolkit/SoundPlayer.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {

// Builds a QStringList from UTF-8 literals so an expected list can be written as one brace list.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// The watchers ask every second here; a step that needs a reconnection waits a few seconds more.
constexpr int kWait = 15000;

// Returns the five column texts of the row whose first column is the site name, or an empty list
// when no row matches, so callers can use value(n) without going out of range.
QStringList SiteLine(MonitorWindow& window, const QString& site)
{
    auto* list = Child<QTreeWidget>(&window, "siteList");
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->text(0) == site)
            return {item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)};
    }
    return {};
}

// "site user event" of every event logged, oldest first.
QStringList Events(MonitorWindow& window)
{
    auto* list = Child<QTreeWidget>(&window, "eventList");
    QStringList events;
    // Row 0 holds the newest event, so walking from the bottom up gives oldest first; columns 1 to
    // 3 are site, user and event.
    for (int row = list->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        events.append(item->text(1) + QLatin1Char(' ') + item->text(2) + QLatin1Char(' ') + item->text(3));
    }
    return events;
}

// "site user" of every row of the online list, sorted.
QStringList Rows(MonitorWindow& window)
{
    // Reads through the view's model, so text typed into the window's filter shows up here as
    // missing rows.
    QAbstractItemModel* model = Child<QTreeView>(&window, "userList")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(model->index(row, 0).data().toString() + QLatin1Char(' ') + model->index(row, 1).data().toString());
    // Sorted so the comparison does not depend on the order in which users arrive from two sites.
    rows.sort();
    return rows;
}

} // namespace

class TestMonitorWindow : public QObject
{
    Q_OBJECT
private:
    // A configuration with the monitor asking every second and one sound file per event.
    void Configure(const TempConfig& config, const std::function<void(AppSettings&)>& change = {})
    {
        // Loads what is already stored first, so a second Configure on the same directory keeps
        // every setting it does not overwrite.
        AppSettings settings;
        settings.programDirectory = config.Path();
        settings.LoadSettings();
        settings.updatetime = 1;
        // Each pair is a pointer to an AppSettings string member and a file name; the member is
        // set to the full path and an empty file is created there.
        for (auto [member, name] : {std::pair{&AppSettings::soundcon, "con.wav"},
                                    {&AppSettings::sounddiss, "diss.wav"},
                                    {&AppSettings::soundnewup, "up.wav"},
                                    {&AppSettings::soundnewdown, "down.wav"}}) {
            settings.*member = config.Path() + name;
            QFile file(QString::fromStdString(settings.*member));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // change runs after the defaults, so a case can override any of them, the sound paths
        // included.
        if (change)
            change(settings);
        QVERIFY(settings.SaveSettings());
    }

    // Stores a site for the simulator and returns its id.
    static int32_t StoreSite(const TempConfig& config, const std::string& name, const Simulator& sim,
                             sitekeep::Security security = sitekeep::Security::None, const std::string& ftpd = "glFTPD")
    {
        // Adds a demo site on the simulator's port and returns the id of the store's last entry;
        // returns -1 if AddSite fails, which leaves the watched list naming no stored site.
        SiteStore store(config.Path());
        SiteEntry site = sitekeep::test::DemoSite(name, sim.Port());
        site.security = security;
        site.ftpd = ftpd;
        if (!store.AddSite(site))
            return -1;
        return store.GetSiteByIndex(store.GetSiteCount() - 1).id;
    }

private slots:
    void init()
    {
        // Test mode makes the player record each file in played(); clearing between cases keeps
        // one case's sounds out of the next case's count.
        SoundPlayer::setTestMode(true);
        SoundPlayer::clearPlayed();
    }

    void usersJoiningAndLeavingOnTwoSitesRaiseTheirEventsAndRows()
    {
        // beta runs as the other server kind and is stored with that daemon, so one window watches
        // two different daemons at once.
        Simulator alpha, beta(QStringLiteral("raidenftpd"));
        QVERIFY2(alpha.Start(), qPrintable(alpha.Error()));
        QVERIFY2(beta.Start(), qPrintable(beta.Error()));
        TempConfig config;
        Configure(config);
        // The watched-site file lists both ids before the window opens, so the window watches them
        // with no site named on its command line.
        QVERIFY(
            sitekeep::WatchedSites(config.Path())
                .Write(std::vector<int32_t>{StoreSite(config, "alpha", alpha),
                                            StoreSite(config, "beta", beta, sitekeep::Security::None, "RaidenFTPD")}));
        MonitorWindow window(config.Path(), {});
        window.show();
        QCOMPARE(window.WatchedNames(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
        // The operator's own session (demo) is hidden.
        const QStringList start =
            Texts({"alpha alice", "alpha bob", "alpha erin", "beta alice", "beta bob", "beta erin"});
        // Each simulator serves three users besides the operator's session, giving six rows in all
        // once both sites have been read.
        QTRY_COMPARE_WITH_TIMEOUT(Rows(window), start, kWait);
        // mid(1, 2) takes the status and user count columns of beta's line.
        QTRY_COMPARE_WITH_TIMEOUT(SiteLine(window, QStringLiteral("beta")).mid(1, 2),
                                  (QStringList{QStringLiteral("connected"), QStringLiteral("3")}), kWait);
        QCOMPARE(window.windowTitle(), QStringLiteral("2 sites (6 Users Online)"));
        QCOMPARE(window.TrayToolTip(), QStringLiteral("6 users online"));
        QVERIFY(Events(window).isEmpty()); // the first tables are where the watch starts

        QVERIFY(alpha.Command(QStringLiteral("join zed up Big.Upload.rar 640")));
        QVERIFY(beta.Command(QStringLiteral("leave bob")));
        QVERIFY(beta.Command(QStringLiteral("join yan down Movie.mkv")));
        // The three commands may be picked up on different update cycles, so the test waits for
        // all five events; they are sorted before comparing because the two sites report in no
        // fixed order.
        QTRY_VERIFY_WITH_TIMEOUT(Events(window).size() >= 5, kWait);
        QStringList events = Events(window);
        events.sort();
        QCOMPARE(events, Texts({"alpha zed connected", "alpha zed started uploading: Big.Upload.rar",
                                "beta bob disconnected", "beta yan connected", "beta yan started downloading"}));
        QTRY_COMPARE_WITH_TIMEOUT(
            Rows(window),
            Texts({"alpha alice", "alpha bob", "alpha erin", "alpha zed", "beta alice", "beta erin", "beta yan"}),
            kWait);
        // Duplicates are removed because one sound can play for several events; four distinct
        // files means connect, disconnect, new upload and new download each sounded.
        QStringList played = SoundPlayer::played();
        played.removeDuplicates();
        played.sort();
        QCOMPARE(played.size(), 4);
        QVERIFY(played.join(QLatin1Char(' ')).contains(QStringLiteral("up.wav")));

        // The filter keeps the rows that hold the text; the title still counts everyone.
        Child<QLineEdit>(&window, "filterEdit")->setText(QStringLiteral("ZED"));
        QCOMPARE(Rows(window), QStringList{QStringLiteral("alpha zed")});
        // The title counts 7: the six starting users, plus zed and yan, minus bob.
        QCOMPARE(window.windowTitle(), QStringLiteral("2 sites (7 Users Online)"));
        // And the list sorts by a column's header.
        auto* view = Child<QTreeView>(&window, "userList");
        Child<QLineEdit>(&window, "filterEdit")->clear();
        // Sorting the user column in descending order puts zed first among alice, bob, erin, zed
        // and yan.
        view->sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("zed"));
    }

    void aSiteThatDropsIsTriedAgainWithoutDisturbingTheOther()
    {
        Simulator alpha, beta;
        QVERIFY2(alpha.Start(), qPrintable(alpha.Error()));
        QVERIFY2(beta.Start(), qPrintable(beta.Error()));
        TempConfig config;
        Configure(config);
        QVERIFY(sitekeep::WatchedSites(config.Path())
                    .Write(std::vector<int32_t>{StoreSite(config, "alpha", alpha), StoreSite(config, "beta", beta)}));
        MonitorWindow window(config.Path(), {});
        QTRY_COMPARE_WITH_TIMEOUT(Rows(window).size(), 6, kWait);

        // refuse makes alpha turn new connections away for a while before drop cuts the current
        // one, so the window's reconnection attempts fail and its retrying state can be seen.
        QVERIFY(alpha.Command(QStringLiteral("refuse 2.5")));
        QVERIFY(alpha.Command(QStringLiteral("drop")));
        QTRY_VERIFY_WITH_TIMEOUT(
            SiteLine(window, QStringLiteral("alpha")).value(1).startsWith(QStringLiteral("retrying")), kWait);
        // Column 4 holds the last error; if the check fails, the message prints the whole line.
        QVERIFY2(SiteLine(window, QStringLiteral("alpha")).value(4).startsWith(QStringLiteral("connection lost")),
                 qPrintable(SiteLine(window, QStringLiteral("alpha")).join(QLatin1Char('|'))));
        // beta goes on: its rows stay and it still takes changes.
        QCOMPARE(Rows(window), Texts({"beta alice", "beta bob", "beta erin"}));
        QVERIFY(beta.Command(QStringLiteral("join yan")));
        QTRY_VERIFY_WITH_TIMEOUT(Rows(window).contains(QStringLiteral("beta yan")), kWait);
        QCOMPARE(SiteLine(window, QStringLiteral("beta")).value(1), QStringLiteral("connected"));

        // alpha comes back on its own once the site lets it in.
        QTRY_COMPARE_WITH_TIMEOUT(SiteLine(window, QStringLiteral("alpha")).value(1), QStringLiteral("connected"),
                                  kWait);
        // Seven rows: alpha's three again, plus beta's three and yan.
        QTRY_COMPARE_WITH_TIMEOUT(Rows(window).size(), 7, kWait);
        QVERIFY(!Events(window).contains(QStringLiteral("alpha bob connected"))); // no second welcome
    }

    void anUntrustedTlsSiteSaysSoOnItsLine()
    {
        // The simulator runs with TLS; the test expects its certificate to be reported as
        // untrusted and the site to keep retrying.
        Simulator secure(QStringLiteral("glftpd"), QStringLiteral("demo:demo"), {QStringLiteral("--tls")});
        QVERIFY2(secure.Start(), qPrintable(secure.Error()));
        TempConfig config;
        Configure(config);
        const int32_t id = StoreSite(config, "secure", secure, sitekeep::Security::ExplicitTls);
        QVERIFY(sitekeep::WatchedSites(config.Path()).Write(std::vector<int32_t>{id}));
        MonitorWindow window(config.Path(), {});
        QTRY_COMPARE_WITH_TIMEOUT(SiteLine(window, QStringLiteral("secure")).value(4),
                                  QStringLiteral("certificate not trusted \u2014 trust it in Sitekeep"), kWait);
        QVERIFY(SiteLine(window, QStringLiteral("secure")).value(1).startsWith(QStringLiteral("retrying")));
        // No rows at all while the only site stays unconnected.
        QCOMPARE(Rows(window), QStringList{});
    }

    void titleOpacityAndOnTopFollowTheSettingsFile()
    {
        Simulator alpha;
        QVERIFY2(alpha.Start(), qPrintable(alpha.Error()));
        TempConfig config;
        // %s takes the site name and %L the user count, so three users on alpha give "alpha: 3".
        Configure(config, [](AppSettings& s) { s.omtoppic = "%s: %L"; });
        StoreSite(config, "alpha", alpha);
        MonitorWindow window(config.Path(), {"alpha"}); // --site: not remembered
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("alpha: 3"), kWait);
        QCOMPARE(window.windowOpacity(), 1.0);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        // What the main program's Monitor page saves reaches the window without a restart.
        Configure(config, [](AppSettings& s) {
            s.omtoppic = "[%L on %s]";
            s.opacity = 60;
            s.ontop = true;
            s.showown = true;
        });
        // The count is 4 rather than 3 because showown brings the operator's own session into the
        // count.
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("[4 on alpha]"), kWait);
        // An opacity of 60 in the settings reaches the window as 0.6; a tolerance is used because
        // window opacity is a double.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(window.windowOpacity() - 0.6) < 0.01, kWait);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QVERIFY(Rows(window).contains(QStringLiteral("alpha demo")));
        // The monitor writes nothing of the main program's, and --site changes no remembered choice.
        QVERIFY(!QFile::exists(QString::fromStdString(sitekeep::WatchedSites(config.Path()).Path())));
    }

    void siteOptionNamesEachSiteAndUnknownNamesSaySo()
    {
        Simulator alpha;
        QVERIFY2(alpha.Start(), qPrintable(alpha.Error()));
        TempConfig config;
        Configure(config);
        const int32_t id = StoreSite(config, "alpha", alpha);
        // A "#" followed by an id names a site by its id, while "nowhere" matches no stored site;
        // the watched names keep command-line order.
        MonitorWindow window(config.Path(), {"nowhere", "#" + std::to_string(id)});
        QCOMPARE(window.WatchedNames(), (QStringList{QStringLiteral("nowhere"), QStringLiteral("alpha")}));
        // The unknown name still gets a line of its own, with the reason in column 4.
        QCOMPARE(SiteLine(window, QStringLiteral("nowhere")).value(4), QStringLiteral("no stored site of that name"));
        QTRY_COMPARE_WITH_TIMEOUT(SiteLine(window, QStringLiteral("alpha")).value(1), QStringLiteral("connected"),
                                  kWait);
    }

    void sitesChosenInTheWindowAreWatchedAndRemembered()
    {
        Simulator alpha;
        QVERIFY2(alpha.Start(), qPrintable(alpha.Error()));
        TempConfig config;
        Configure(config);
        // Two stored sites share the simulator, so the dialog lists two entries and checks the
        // second one, alpha.
        StoreSite(config, "other", alpha);
        const int32_t id = StoreSite(config, "alpha", alpha);
        MonitorWindow window(config.Path(), {});
        QCOMPARE(window.WatchedNames(), QStringList{});
        // The step must exist before the click, because the dialog opens modally inside
        // ClickButton and the step answers it there.
        ModalScript script;
        script.Add("WatchedSitesDialog", [](QWidget* dialog) {
            auto* list = Child<QListWidget>(dialog, "watchedSiteList");
            QCOMPARE(list->count(), 2);
            list->item(1)->setCheckState(Qt::Checked);
            ModalScript::Click(dialog, "okButton");
        });
        ClickButton(&window, "sitesButton");
        QCOMPARE(script.Answered(), 1);
        QCOMPARE(window.WatchedNames(), QStringList{QStringLiteral("alpha")});
        QTRY_COMPARE_WITH_TIMEOUT(SiteLine(window, QStringLiteral("alpha")).value(1), QStringLiteral("connected"),
                                  kWait);
        const sitekeep::WatchedSites file(config.Path());
        // The choice is saved as the list of chosen site ids, and the next window reads it back.
        QCOMPARE(file.Read(), std::optional(std::vector<int32_t>{id}));
        // The next start watches the same.
        MonitorWindow again(config.Path(), {});
        QCOMPARE(again.WatchedNames(), QStringList{QStringLiteral("alpha")});
    }

    void everyControlIsLabelledAndNothingIsCut()
    {
        TempConfig config;
        MonitorWindow window(config.Path(), {});
        // The window is checked at a fixed size after it is exposed; the cut captions are joined
        // into the failure message so it names them.
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(UnlabelledControls(&window), QStringList{});
        QVERIFY2(CutCaptions(&window).isEmpty(), qPrintable(CutCaptions(&window).join(QLatin1Char(','))));
        // With nothing watched, the hint label points to the Sites... button.
        QVERIFY(Child<QLabel>(&window, "hintLabel")->text().contains(QStringLiteral("Sites...")));
    }
};

QTEST_MAIN(TestMonitorWindow)
#include "tst_MonitorWindow.moc"
