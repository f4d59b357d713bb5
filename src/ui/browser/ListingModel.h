#pragma once

#include "net/FtpControl.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parsed listing of the current remote directory as the browser shows it: seven columns ("Name",
// "Size", "Modified", "Day", "Owner", "Group", "Atrib"), row 0 the ".." entry, then the directories,
// then the other entries. It keeps its own copy of the connection's column lists, taken after each
// listing, and the sizes as 64-bit numbers for sorting.
class ListingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Name,
        Size,
        Modified,
        Day,
        Owner,
        Group,
        Attributes,
        ColumnCount
    };

    explicit ListingModel(QObject* parent = nullptr);

    // Takes the connection's last listing.
    void SetListing(const FtpControl& ftp);
    // Only the ".." entry (a listing that failed).
    void SetParentOnly();
    // No rows at all (disconnected).
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The bytes of a cell as the server sent them.
    std::string Cell(int row, int column) const;
    std::string_view CellView(int row, int column) const;
    int64_t SizeOf(int row) const { return m_sizes[static_cast<size_t>(row)]; }
    // 0 for "..", 1 for a directory, 2 for any other entry.
    int GroupOf(int row) const { return row == 0 ? 0 : (row < m_firstFileIndex ? 1 : 2); }
    bool IsDirectory(int row) const;
    int RowOfName(std::string_view name) const;

private:
    using Columns = sitekeep::TextColumn;
    void Fill(std::vector<Columns> columns, int firstFileIndex);
    QIcon IconFor(int row) const;

    std::vector<Columns> m_columns; // ColumnCount of them, each with one element per row
    std::vector<int64_t> m_sizes;
    int m_rows = 0;
    int m_firstFileIndex = 1;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
    mutable QHash<QString, QIcon> m_iconsBySuffix;
};
