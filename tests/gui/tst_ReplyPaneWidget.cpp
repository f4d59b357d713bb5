#include "store/AppSettings.h"
#include "ui/console/ReplyPaneWidget.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

class TestReplyPaneWidget : public QObject
{
    Q_OBJECT
private:
    static QColor ColourAt(ReplyPaneWidget& pane, int block)
    {
        QTextCursor cursor(pane.document()->findBlockByNumber(block));
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().foreground().color();
    }

private slots:
    void serverTextStaysPlainInItsRolesColour()
    {
        AppSettings settings;
        settings.owntextcolor = 0x00FF0000;    // blue
        settings.servertextcolor = 0x00000080; // dark red
        ReplyPaneWidget pane;
        pane.SetSettings(&settings);
        pane.Append("SITE WHO\n", PaneRole::Command);
        pane.Append("200- <b>not bold</b> &amp; <img src=x>\n", PaneRole::Reply);
        // Bytes that are no UTF-8 are shown as Latin-1 instead of being dropped.
        pane.Append(std::string("200 caf\xe9 ") + "\xc3\xa4" + "\n", PaneRole::Reply);
        pane.Append("Connection lost\n", PaneRole::Failure);
        QCOMPARE(pane.Text(), QStringLiteral("SITE WHO\n200- <b>not bold</b> &amp; <img src=x>\n200 caf\u00e9 "
                                             "\u00c3\u00a4\nConnection lost\n"));
        QCOMPARE(ColourAt(pane, 0), QColor(0, 0, 255));
        QCOMPARE(ColourAt(pane, 1), QColor(128, 0, 0));
        QCOMPARE(ColourAt(pane, 3), QColor(255, 0, 0));
        QVERIFY(!pane.document()->toHtml().contains(QStringLiteral("<b>not")));

        // The browser response pane shows its commands as replies; the colours follow the settings.
        ReplyPaneWidget browser;
        browser.SetSettings(&settings);
        browser.SetCommandsAsReplies(true);
        settings.servertextcolor = 0x0000FF00; // green
        browser.Append("CWD /x\n", PaneRole::Command);
        browser.Text();
        QCOMPARE(ColourAt(browser, 0), QColor(0, 255, 0));
    }

    void hiddenCharactersAreWrittenOut()
    {
        ReplyPaneWidget pane;
        // A terminal would retitle, clear and ring; a text document would break the line at the CR and
        // the paragraph separator, and a right-to-left override would reverse the rest of the line.
        // Tabs and line feeds stay what they are.
        pane.Append("200-\x1b]0;owned\x07\x1b[2J\tend\r\n", PaneRole::Reply);
        const char zeroAndMore[] = "200 \0\x7f \xc2\x9b \xe2\x80\xa9 \xe2\x80\xae x\n";
        pane.Append(std::string(zeroAndMore, sizeof zeroAndMore - 1), PaneRole::Reply);
        QCOMPARE(pane.Text(), QStringLiteral("200-\\x1b]0;owned\\x07\\x1b[2J\tend\\x0d\n"
                                             "200 \\x00\\x7f \\xc2\\x9b \\u{2029} \\u{202e} x\n"));
        QCOMPARE(pane.document()->blockCount(), 3);
    }

    void manyLinesAreOneInsertionAndTheViewFollows()
    {
        ReplyPaneWidget pane;
        pane.resize(400, 200);
        pane.show();
        QSignalSpy changes(pane.document(), &QTextDocument::contentsChanged);
        for (int i = 0; i < 5000; ++i)
            pane.Append("200- line " + std::to_string(i) + "\n", PaneRole::Reply);
        QCOMPARE(changes.count(), 0); // nothing is inserted before the event loop runs
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(pane.document()->blockCount(), 5001);
        QVERIFY(pane.verticalScrollBar()->maximum() > 0);
        QCOMPARE(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());

        // The pane keeps everything, whatever "windowbuffer" says; Clear drops what is still pending.
        pane.Append("pending\n", PaneRole::Reply);
        pane.Clear();
        QCoreApplication::processEvents();
        QVERIFY(pane.Text().isEmpty());
    }
};

QTEST_MAIN(TestReplyPaneWidget)
#include "tst_ReplyPaneWidget.moc"
