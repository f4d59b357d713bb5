#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <array>
#include <vector>

class ListingModel;

// The browser's order: ".." first, then the directories, then the other entries, whatever the column
// and direction; within each group by the sort column, "Size" as 64-bit numbers and every other column
// as text without regard to case. Equal rows keep their listing order. The sort column and one
// direction per column are kept here, so every new listing sorts as the last header click asked.
class ListingSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ListingSortProxy(ListingModel* listing, QObject* parent = nullptr);

    // A click on a header: the current sort column reverses its direction, another column sorts by
    // its own last direction (ascending the first time).
    void HeaderClicked(int column);
    int SortColumn() const { return m_column; }
    Qt::SortOrder Direction(int column) const
    {
        return m_ascending[static_cast<size_t>(column)] ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
    // Sorts by the sort column and its direction (after a new listing, a header click).
    void SortNow();

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The column's texts folded for case-less comparison, made when a sort first needs them.
    const std::vector<QString>& FoldedKeys(int column) const;

    ListingModel* m_listing;
    int m_column = 0;
    std::array<bool, 7> m_ascending{true, true, true, true, true, true, true};
    mutable std::vector<std::vector<QString>> m_folded;
};
