/*
 * Starts a simulated site of kind "g6" and checks that its window shows only the "Site functions"
 * tab, with a visible who page whose controls all have labels. It then clicks the page's button
 * and checks that exactly one SITE WHO command went out and was reported as accepted.
 */
#include "gui/support/Labels.h"
#include "gui/support/SimulatedSite.h"
#include "gui/support/Widgets.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestSiteWhoPage : public QObject
{
    Q_OBJECT
private slots:
    void theG6PageSendsSiteWho()
    {
        SimulatedSite site(QStringLiteral("g6"), "G6");
        QVERIFY2(site.Start(), qPrintable(site.Error()));
        QCOMPARE(site.TabTitles(), QStringList{QStringLiteral("Site functions")});
        auto* page = site.Window().findChild<QWidget*>(QStringLiteral("siteWhoPage"));
        QVERIFY(page && page->isVisible());
        QCOMPARE(UnlabelledControls(page), QStringList{});
        Child<QPushButton>(page, "siteWhoButton")->click();
        QCOMPARE(site.NewCommands(), QStringList{QStringLiteral("SITE WHO")});
        QCOMPARE(Child<QLabel>(page, "progressLabel")->text(), QStringLiteral("1 of 1 command accepted."));
    }
};

QTEST_MAIN(TestSiteWhoPage)
#include "tst_SiteWhoPage.moc"
