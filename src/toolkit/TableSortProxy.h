#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <vector>

// Sorting and filtering of a list view: the numeric columns compare as decimal numbers (the leading
// number of the cell with its fraction, 64-bit, so "517MB" is 517 and "12.5" lies between 12 and 13),
// the others as text without regard to case; the filter keeps the rows whose filter columns contain the
// typed text, case ignored. Several views can share one model, each through its own proxy that picks
// the model's columns it shows and may give them header texts of its own.
//
// Columns are always the model's: numeric, filter and header columns alike.
class TableSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TableSortProxy(QObject* parent = nullptr);

    void SetNumericColumns(QSet<int> columns) { m_numeric = std::move(columns); }
    void SetFilterColumns(QList<int> columns);
    void SetFilterText(const QString& text);
    // The model's columns the view shows, in the model's order; empty (the default) shows every one.
    void SetColumns(QList<int> columns);
    // A header text of this view only, in place of the model's.
    void SetHeader(int column, const QString& text);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

private:
    // The leading decimal number of a cell: sign, whole part and fraction in units of 10^-9.
    struct Decimal
    {
        bool negative = false;
        qint64 whole = 0;
        qint64 fraction = 0;
        qint64 Signed(qint64 part) const { return negative ? -part : part; }
        bool operator<(const Decimal& other) const;
    };
    static Decimal LeadingDecimal(const QString& text);

    int SourceColumn(int section) const;
    // The numbers of a numeric column, read once per sort instead of twice per comparison (a sort of
    // 50,000 rows compares some 800,000 times, and each reading decodes the cell's bytes anew).
    const std::vector<Decimal>& NumbersOf(int column) const;
    void ForgetNumbers();
    void UpdateNumbers(int first, int last);

    QSet<int> m_numeric;
    QList<int> m_filterColumns;
    QString m_filter;
    QList<int> m_columns;
    QHash<int, QString> m_headers;
    mutable std::vector<Decimal> m_numbers; // by source row, of m_numbersColumn
    mutable int m_numbersColumn = -1;       // -1: none read
    QList<QMetaObject::Connection> m_numberConnections;
};
