#include "toolkit/TableSortProxy.h"

#include <QStandardItemModel>
#include <QtTest>

// The numbers of a numeric column are read once per sort and kept: every change of the table must reach
// them, or rows sort by values they no longer have.
class TestTableSortProxy : public QObject
{
    Q_OBJECT
private slots:
    void numericColumnsFollowEveryChangeOfTheTable()
    {
        QStandardItemModel model;
        for (const char* credits : {"517MB", "12.5", "-3", "12", "100"})
            model.appendRow({new QStandardItem(QString::fromLatin1(credits))});
        TableSortProxy proxy;
        proxy.SetNumericColumns({0});
        proxy.setSourceModel(&model);
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(Column(proxy), (Texts({"-3", "12", "12.5", "100", "517MB"})));

        model.item(4)->setText(QStringLiteral("1")); // "100" changes: it moves up
        QCOMPARE(Column(proxy), (Texts({"-3", "1", "12", "12.5", "517MB"})));

        model.appendRow({new QStandardItem(QStringLiteral("7"))});
        model.removeRow(0); // "517MB"
        QCOMPARE(Column(proxy), (Texts({"-3", "1", "7", "12", "12.5"})));

        // A table filled anew, as the user lists are on every reload.
        model.clear();
        for (const char* credits : {"2", "30", "1"})
            model.appendRow({new QStandardItem(QString::fromLatin1(credits))});
        proxy.sort(0, Qt::DescendingOrder);
        QCOMPARE(Column(proxy), (Texts({"30", "2", "1"})));

        QStandardItemModel other;
        for (const char* credits : {"9", "10"})
            other.appendRow({new QStandardItem(QString::fromLatin1(credits))});
        proxy.setSourceModel(&other);
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(Column(proxy), (Texts({"9", "10"})));
        model.item(0)->setText(QStringLiteral("999")); // the model no longer shown changes nothing
        QCOMPARE(Column(proxy), (Texts({"9", "10"})));
    }

private:
    static QStringList Texts(std::initializer_list<const char*> texts)
    {
        QStringList list;
        for (const char* text : texts)
            list << QString::fromLatin1(text);
        return list;
    }

    static QStringList Column(const QSortFilterProxyModel& proxy)
    {
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(); ++row)
            texts << proxy.index(row, 0).data().toString();
        return texts;
    }
};

QTEST_MAIN(TestTableSortProxy)
#include "tst_TableSortProxy.moc"
