/*
 * Holds a copy of the connection's listing as seven byte-string columns and presents it as a Qt
 * table. Every change goes through Fill inside a model reset, which also converts each size text
 * into a 64-bit number once. Cells are read through CellView, which treats a missing element as
 * empty text. data decodes cells for display and tooltips and picks an icon per row, caching icons
 * by file suffix.
 */
#include "ui/browser/ListingModel.h"

#include "commands/BrowserCommands.h"
#include "net/FtpControl.h"
#include "toolkit/ByteText.h"
#include "toolkit/PlainToolTip.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>
#include <charconv>
#include <limits>

namespace {

// The leading decimal digits of a size text; a size too large for 64 bits counts as the largest.
int64_t SizeNumber(std::string_view text)
{
    int64_t value = 0;
    // from_chars stops at the first character it cannot parse, so "123abc" gives 123. An empty
    // text gives 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<int64_t>::max();
    return error == std::errc() ? value : 0;
}

} // namespace

ListingModel::ListingModel(QObject* parent)
    : QAbstractTableModel(parent), m_columns(ColumnCount),
      m_folderIcon(QIcon::fromTheme(QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirIcon))),
      m_fileIcon(
          QIcon::fromTheme(QStringLiteral("text-x-generic"), QApplication::style()->standardIcon(QStyle::SP_FileIcon)))
{
}

void ListingModel::SetListing(const FtpControl& ftp)
{
    std::vector<Columns> columns(ColumnCount);
    columns[Name] = ftp.m_listNames;
    columns[Size] = ftp.m_listSizes;
    columns[Modified] = ftp.m_listDates;
    columns[Day] = ftp.m_listTimes;
    columns[Owner] = ftp.m_listOwners;
    columns[Group] = ftp.m_listGroups;
    columns[Attributes] = ftp.m_listAttributes;
    Fill(std::move(columns), ftp.m_firstFileIndex);
}

void ListingModel::SetParentOnly()
{
    // Every column gets one empty element so the single row has cells. With a first file index of
    // 1, no row falls in the directory group.
    std::vector<Columns> columns(ColumnCount, Columns{""});
    columns[Name] = Columns{".."};
    Fill(std::move(columns), 1);
}

void ListingModel::Clear()
{
    // Seven empty columns make the row count 0.
    Fill(std::vector<Columns>(ColumnCount), 1);
}

void ListingModel::Fill(std::vector<Columns> columns, int firstFileIndex)
{
    beginResetModel();
    m_columns = std::move(columns);
    // Every column should have one element per entry; a short one reads as empty texts.
    m_rows = static_cast<int>(m_columns[Name].size());
    m_firstFileIndex = firstFileIndex;
    // Sizes are parsed once here rather than in each sort comparison. A Size column shorter than
    // Name leaves 0 for the remaining rows.
    m_sizes.assign(static_cast<size_t>(m_rows), 0);
    const Columns& sizes = m_columns[Size];
    for (size_t i = 0; i < sizes.size() && i < m_sizes.size(); ++i)
        m_sizes[i] = SizeNumber(sizes[i]);
    endResetModel();
}

int ListingModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows, because the table has no child items.
    return parent.isValid() ? 0 : m_rows;
}

int ListingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::string_view ListingModel::CellView(int row, int column) const
{
    // The column is not range-checked. A row beyond a short column reads as empty text.
    const Columns& cells = m_columns[static_cast<size_t>(column)];
    const auto i = static_cast<size_t>(row);
    return i < cells.size() ? std::string_view(cells[i]) : std::string_view();
}

std::string ListingModel::Cell(int row, int column) const
{
    return std::string(CellView(row, column));
}

bool ListingModel::IsDirectory(int row) const
{
    // Whether a row is a directory is decided from its name and attributes, not from its position
    // relative to m_firstFileIndex.
    return sitekeep::IsDirectoryEntry(Cell(row, Name), Cell(row, Attributes));
}

int ListingModel::RowOfName(std::string_view name) const
{
    // A linear scan that returns the first exact byte match, or -1 when there is none.
    for (int row = 0; row < m_rows; ++row) {
        if (CellView(row, Name) == name)
            return row;
    }
    return -1;
}

QIcon ListingModel::IconFor(int row) const
{
    if (IsDirectory(row))
        return m_folderIcon;
    const QString name = ByteText::Decode(CellView(row, Name));
    // Icons are cached by lower-cased suffix, so "A.NFO" and "b.nfo" share one lookup.
    const QString suffix = QFileInfo(name).suffix().toLower();
    auto found = m_iconsBySuffix.constFind(suffix);
    if (found != m_iconsBySuffix.constEnd())
        return *found;
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // The lookup is by extension only. It tries the theme icon for the type, then the one for its
    // generic type, then the plain file icon.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), m_fileIcon));
    m_iconsBySuffix.insert(suffix, icon);
    return icon;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole)
        return ByteText::Line(CellView(index.row(), index.column()));
    // Only the Name column has a tooltip and an icon, and only Size is right-aligned.
    if (role == Qt::ToolTipRole && index.column() == Name)
        return PlainToolTip(ByteText::Line(CellView(index.row(), index.column())));
    if (role == Qt::DecorationRole && index.column() == Name)
        return IconFor(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Size)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[ColumnCount] = {"Name", "Size", "Modified", "Day", "Owner", "Group", "Atrib"};
    // Any other orientation, role or section gets no header data.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(titles[section]);
}
