// Text from servers as the program shows it: a name that looks like HTML stays text in every tooltip,
// and nothing in a name or a reply starts a line or reorders what follows.
#include "daemons/glftpd/UserTable.h"
#include "net/FtpControl.h"
#include "toolkit/ByteText.h"
#include "toolkit/CommandProgress.h"
#include "toolkit/TextTableModel.h"
#include "ui/browser/ListingModel.h"
#include "ui/glftpd/UserTableModel.h"

#include <QLabel>
#include <QTextDocument>
#include <QtTest>

namespace {

const char kHostile[] = "<h1 style=\"color:red\">x</h1>.nfo";

// What a person reads where Qt shows this tooltip: rich text rendered, anything else as it is.
QString ShownTip(const QVariant& tip)
{
    const QString text = tip.toString();
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT
private slots:
    void tooltipsShowNamesAsText()
    {
        const QString hostile = QString::fromLatin1(kHostile);

        FtpControl ftp; // the browser's listing
        ftp.m_listNames = sitekeep::TextColumn{"..", kHostile};
        for (sitekeep::TextColumn* column : {&ftp.m_listAttributes, &ftp.m_listOwners, &ftp.m_listGroups,
                                             &ftp.m_listSizes, &ftp.m_listDates, &ftp.m_listTimes})
            *column = sitekeep::TextColumn{"", "1"};
        ftp.m_firstFileIndex = 1;
        ftp.m_entryCount = 2;
        ListingModel listing;
        listing.SetListing(ftp);
        QCOMPARE(listing.rowCount(), 2);
        const QModelIndex named = listing.index(1, ListingModel::Name);
        QCOMPARE(ShownTip(listing.data(named, Qt::ToolTipRole)), hostile);
        QCOMPARE(listing.data(named, Qt::DisplayRole).toString(), hostile);

        // The glFTPD user lists (one model); every column carries server text.
        sitekeep::UserTable users({{kHostile, kHostile, "1", "2", "3"}});
        UserTableModel userModel(users);
        for (int column = 0; column < UserTableModel::ColumnCount; ++column) {
            const QModelIndex cell = userModel.index(0, column);
            QCOMPARE(ShownTip(userModel.data(cell, Qt::ToolTipRole)), userModel.data(cell).toString());
        }
        QCOMPARE(ShownTip(userModel.data(userModel.index(0, UserTableModel::Name), Qt::ToolTipRole)), hostile);

        // The text tables: RaidenFTPD and ioFTPD users, who lists, statistics.
        TextTableModel table({QStringLiteral("Name"), QStringLiteral("Group")});
        table.SetRows({{hostile, QStringLiteral("<b>staff</b>")}});
        QCOMPARE(ShownTip(table.data(table.index(0, 0), Qt::ToolTipRole)), hostile);
        QCOMPARE(ShownTip(table.data(table.index(0, 1), Qt::ToolTipRole)), QStringLiteral("<b>staff</b>"));

        // The progress strip: its label and its tooltip.
        CommandProgress progress;
        progress.ShowText(QStringLiteral("Retrieving ") + hostile);
        auto* label = progress.findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(ShownTip(label->toolTip()), QStringLiteral("Retrieving ") + hostile);

        // A tooltip that is no HTML stays as it is.
        table.SetRows({{QStringLiteral("a < b"), QStringLiteral("plain")}});
        QCOMPARE(table.data(table.index(0, 0), Qt::ToolTipRole).toString(), QStringLiteral("a < b"));
    }

    void namesStayOneLineInEveryView()
    {
        // A name with a line separator, a right-to-left override and a zero-width space.
        const std::string name = "a\xe2\x80\xa8"
                                 "b\xe2\x80\xae"
                                 "c\xe2\x80\x8b.nfo";
        const QString shown = QStringLiteral("a\\u{2028}b\\u{202e}c\\u{200b}.nfo");
        QCOMPARE(ByteText::Line(name), shown);
        QCOMPARE(ByteText::Line(ByteText::Decode(name)), shown);
        QCOMPARE(ByteText::Lines(std::string("one\ntwo\xe2\x80\xa9")), QStringLiteral("one\ntwo\\u{2029}"));
        QCOMPARE(ByteText::Line(std::string("one\ntwo")), QStringLiteral("one\\x0atwo"));

        // Latin-1 text reads as Latin-1 still, its C1 controls written out.
        QCOMPARE(ByteText::Line(std::string("caf\xe9\x9b")), QStringLiteral("caf\u00e9\\x9b"));
        QCOMPARE(ByteText::Decode(std::string("caf\xe9")), QStringLiteral("caf\u00e9"));
        // Not UTF-8 as a whole: the separator's bytes are Latin-1 characters, shown as such.
        QCOMPARE(ByteText::Line(std::string("\xe9\xe2\x80\xa8")), QStringLiteral("\u00e9\u00e2\\x80\u00a8"));

        TextTableModel table({QStringLiteral("Name")});
        table.SetRows({{ByteText::Decode(name)}});
        QCOMPARE(table.data(table.index(0, 0), Qt::DisplayRole).toString(), shown);
        QCOMPARE(table.Row(0).value(0), ByteText::Decode(name)); // the page still reads the name itself

        sitekeep::UserTable users({{name, "staff", "1", "2", "3"}});
        UserTableModel userModel(users);
        QCOMPARE(userModel.data(userModel.index(0, UserTableModel::Name), Qt::DisplayRole).toString(), shown);

        CommandProgress progress;
        progress.ShowText(QStringLiteral("Retrieving ") + ByteText::Decode(name));
        QCOMPARE(progress.Text(), QStringLiteral("Retrieving ") + shown);
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_PlainText.moc"
