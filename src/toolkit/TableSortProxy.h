#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

// Sorting and filtering of a list view: the numeric columns compare as decimal numbers (64-bit, the
// leading digits of the cell, so "517MB" is 517), the others as text without regard to case; the
// filter keeps the rows whose filter columns contain the typed text, case ignored.
class TableSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TableSortProxy(QObject* parent = nullptr);

    void SetNumericColumns(QSet<int> columns) { m_numeric = std::move(columns); }
    void SetFilterColumns(QList<int> columns);
    void SetFilterText(const QString& text);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QSet<int> m_numeric;
    QList<int> m_filterColumns;
    QString m_filter;
};
