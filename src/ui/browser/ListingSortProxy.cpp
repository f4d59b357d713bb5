#include "ui/browser/ListingSortProxy.h"

#include "toolkit/ByteText.h"
#include "ui/browser/ListingModel.h"

ListingSortProxy::ListingSortProxy(ListingModel* listing, QObject* parent)
    : QSortFilterProxyModel(parent), m_listing(listing), m_folded(ListingModel::ColumnCount)
{
    setSourceModel(listing);
    // The folded keys belong to one listing.
    connect(listing, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        for (std::vector<QString>& keys : m_folded)
            keys.clear();
    });
}

void ListingSortProxy::HeaderClicked(int column)
{
    if (column < 0 || column >= ListingModel::ColumnCount)
        return;
    // Every click reverses that column's own direction, the first one too: a first click on "Size"
    // shows the largest files first.
    m_ascending[static_cast<size_t>(column)] = !m_ascending[static_cast<size_t>(column)];
    m_column = column;
    SortNow();
}

void ListingSortProxy::SortNow()
{
    sort(m_column, Direction(m_column));
}

const std::vector<QString>& ListingSortProxy::FoldedKeys(int column) const
{
    std::vector<QString>& keys = m_folded[static_cast<size_t>(column)];
    const int rows = m_listing->rowCount();
    if (static_cast<int>(keys.size()) != rows) {
        keys.clear();
        keys.reserve(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            keys.push_back(ByteText::Decode(m_listing->CellView(row, column)).toCaseFolded());
    }
    return keys;
}

bool ListingSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int a = left.row();
    const int b = right.row();
    // Descending sorts ask lessThan(right, left); the groups must keep their order either way.
    const int groupA = m_listing->GroupOf(a);
    const int groupB = m_listing->GroupOf(b);
    if (groupA != groupB)
        return (groupA < groupB) == (sortOrder() == Qt::AscendingOrder);
    const int column = left.column();
    if (column == ListingModel::Size)
        return m_listing->SizeOf(a) < m_listing->SizeOf(b);
    const std::vector<QString>& keys = FoldedKeys(column);
    return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
}
