/*
 * Sorts and filters rows for a view over a source model, and chooses and renames the model's
 * columns that view shows. Numeric columns sort by the leading decimal number LeadingDecimal reads
 * from each cell. NumbersOf keeps those numbers for one column in a cache by source row.
 * setSourceModel's connections empty that cache on resets, layout changes and row inserts,
 * removals and moves, and refresh it in place on dataChanged. Filtering and column choice use the
 * base class's hooks, rerun by invalidateFilter or invalidate whenever a setter changes their
 * inputs.
 */
#include "toolkit/TableSortProxy.h"

#include <algorithm>
#include <limits>

bool TableSortProxy::Decimal::operator<(const Decimal& other) const
{
    // Signed whole parts decide first and signed fractions only on a tie: -1.5 against -1.2 has -1
    // on both sides, then -500000000 < -200000000, so -1.5 sorts first.
    if (Signed(whole) != other.Signed(other.whole))
        return Signed(whole) < other.Signed(other.whole);
    return Signed(fraction) < other.Signed(other.fraction);
}

// Saturating whole part, and up to nine digits of fraction: enough to order the one-decimal credits
// and the listing's amounts.
TableSortProxy::Decimal TableSortProxy::LeadingDecimal(const QString& text)
{
    Decimal value;
    qsizetype i = 0;
    // Leading blanks are skipped, and any other non-digit ends the number, so an empty or wordy
    // cell reads as 0.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    value.negative = i < text.size() && text[i] == QLatin1Char('-');
    if (value.negative)
        ++i;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        const int digit = text[i].digitValue();
        // Checked before multiplying, so the 64-bit whole part cannot overflow; a longer run of
        // digits gives the largest qint64 and drops the fraction.
        if (value.whole > (std::numeric_limits<qint64>::max() - digit) / 10) {
            value.whole = std::numeric_limits<qint64>::max();
            return value;
        }
        value.whole = value.whole * 10 + digit;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        // The first fraction digit counts 10^8 units of 10^-9 and each next one a tenth of that,
        // so "12.5" gives fraction 500000000, and digits past the ninth are ignored.
        qint64 scale = 100000000;
        for (++i; i < text.size() && text[i].isDigit() && scale > 0; ++i, scale /= 10)
            value.fraction += text[i].digitValue() * scale;
    }
    if (value.whole == 0 && value.fraction == 0)
        value.negative = false; // "-0" is 0
    return value;
}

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
    // The header text is stored even for a column this view does not show (indexOf gives -1), but
    // then no section is told to repaint.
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
    // Only horizontal display texts can be replaced; every other role and the row headers come
    // from the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto found = m_headers.constFind(SourceColumn(section));
        if (found != m_headers.constEnd())
            return *found;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void TableSortProxy::setSourceModel(QAbstractItemModel* model)
{
    // Handlers on the previous model are cut first, so its signals no longer touch the cache.
    for (const QMetaObject::Connection& connection : std::as_const(m_numberConnections))
        disconnect(connection);
    m_numberConnections.clear();
    ForgetNumbers();
    // Connected before the base class connects its own handlers, so that the numbers are right again
    // before it sorts the changed rows.
    if (model) {
        auto forget = [this] { ForgetNumbers(); };
        m_numberConnections = {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget),
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
            connect(model, &QAbstractItemModel::rowsInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsMoved, this, forget),
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                        UpdateNumbers(topLeft.row(), bottomRight.row());
                    }),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void TableSortProxy::ForgetNumbers()
{
    m_numbers.clear();
    m_numbersColumn = -1;
}

void TableSortProxy::UpdateNumbers(int first, int last)
{
    if (m_numbersColumn < 0)
        return;
    // Rows beyond the cache are left alone: NumbersOf rereads the whole column once the row count
    // no longer matches.
    for (int row = std::max(first, 0); row <= last && row < static_cast<int>(m_numbers.size()); ++row)
        m_numbers[static_cast<size_t>(row)] =
            LeadingDecimal(sourceModel()->index(row, m_numbersColumn).data().toString());
}

const std::vector<TableSortProxy::Decimal>& TableSortProxy::NumbersOf(int column) const
{
    const int rows = sourceModel()->rowCount();
    // Rebuilt when another column is sorted or the row count changed; otherwise each comparison
    // reads two stored values.
    if (column != m_numbersColumn || static_cast<int>(m_numbers.size()) != rows) {
        m_numbers.resize(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            m_numbers[static_cast<size_t>(row)] = LeadingDecimal(sourceModel()->index(row, column).data().toString());
        m_numbersColumn = column;
    }
    return m_numbers;
}

bool TableSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The cache is indexed by top-level source row, so only indexes without a parent use it; other
    // indexes compare as text.
    if (m_numeric.contains(left.column()) && !left.parent().isValid()) {
        const std::vector<Decimal>& numbers = NumbersOf(left.column());
        return numbers[static_cast<size_t>(left.row())] < numbers[static_cast<size_t>(right.row())];
    }
    return left.data().toString().compare(right.data().toString(), Qt::CaseInsensitive) < 0;
}

bool TableSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    // Without filter columns, only column 0 is searched.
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
