#include "toolkit/TableSortProxy.h"

#include <limits>

namespace {

qint64 LeadingNumber(const QString& text)
{
    qint64 value = 0;
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (negative)
        ++i;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        const int digit = text[i].digitValue();
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

TableSortProxy::TableSortProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void TableSortProxy::SetFilterColumns(QList<int> columns)
{
    m_filterColumns = std::move(columns);
    invalidateFilter();
}

void TableSortProxy::SetFilterText(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    invalidateFilter();
}

bool TableSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QString a = left.data().toString();
    const QString b = right.data().toString();
    if (m_numeric.contains(left.column()))
        return LeadingNumber(a) < LeadingNumber(b);
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

bool TableSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    const QList<int> columns = m_filterColumns.isEmpty() ? QList<int>{0} : m_filterColumns;
    for (int column : columns) {
        const QModelIndex index = sourceModel()->index(sourceRow, column, sourceParent);
        if (index.data().toString().contains(m_filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
