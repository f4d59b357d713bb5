#include "toolkit/TableSortProxy.h"

#include <limits>

namespace {

// The leading decimal number of a cell: sign, whole part (saturating) and up to nine digits of
// fraction, enough to order the one-decimal credits and the listing's amounts.
struct Decimal
{
    bool negative = false;
    qint64 whole = 0;
    qint64 fraction = 0; // in units of 10^-9

    qint64 Signed(qint64 part) const { return negative ? -part : part; }
    bool operator<(const Decimal& other) const
    {
        if (Signed(whole) != other.Signed(other.whole))
            return Signed(whole) < other.Signed(other.whole);
        return Signed(fraction) < other.Signed(other.fraction);
    }
};

Decimal LeadingDecimal(const QString& text)
{
    Decimal value;
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    value.negative = i < text.size() && text[i] == QLatin1Char('-');
    if (value.negative)
        ++i;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        const int digit = text[i].digitValue();
        if (value.whole > (std::numeric_limits<qint64>::max() - digit) / 10) {
            value.whole = std::numeric_limits<qint64>::max();
            return value;
        }
        value.whole = value.whole * 10 + digit;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        qint64 scale = 100000000;
        for (++i; i < text.size() && text[i].isDigit() && scale > 0; ++i, scale /= 10)
            value.fraction += text[i].digitValue() * scale;
    }
    if (value.whole == 0 && value.fraction == 0)
        value.negative = false; // "-0" is 0
    return value;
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
    // Rebuilt whole: telling the view of every removed run of rows one by one costs far more on long
    // lists, where a typed letter removes thousands of scattered rows.
    invalidate();
}

void TableSortProxy::SetColumns(QList<int> columns)
{
    m_columns = std::move(columns);
    invalidateFilter();
}

void TableSortProxy::SetHeader(int column, const QString& text)
{
    m_headers.insert(column, text);
    const int section = m_columns.isEmpty() ? column : static_cast<int>(m_columns.indexOf(column));
    if (section >= 0)
        emit headerDataChanged(Qt::Horizontal, section, section);
}

int TableSortProxy::SourceColumn(int section) const
{
    if (m_columns.isEmpty())
        return section;
    return section >= 0 && section < m_columns.size() ? m_columns[section] : -1;
}

QVariant TableSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto found = m_headers.constFind(SourceColumn(section));
        if (found != m_headers.constEnd())
            return *found;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool TableSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QString a = left.data().toString();
    const QString b = right.data().toString();
    if (m_numeric.contains(left.column()))
        return LeadingDecimal(a) < LeadingDecimal(b);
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

bool TableSortProxy::filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const
{
    (void)sourceParent;
    return m_columns.isEmpty() || m_columns.contains(sourceColumn);
}
