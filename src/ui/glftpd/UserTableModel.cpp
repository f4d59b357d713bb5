/*
 * Presents a core user table to Qt views without copying it. Each cell is read from the table on
 * demand as bytes and converted to one display line, so the model holds only a reference. Name,
 * Credits, Group, Uploaded and Downloaded come from the table's listing row; the remaining columns
 * come from per-row details. DetailsChanged signals the span from PrivateGroup to Ratio, which
 * covers every details column. Reload resets the views and re-announces the Name header, because
 * its text carries the row count.
 */
#include "ui/glftpd/UserTableModel.h"

#include "daemons/glftpd/GLUserData.h"
#include "toolkit/ByteText.h"
#include "toolkit/PlainToolTip.h"

#include <algorithm>
#include <array>

using sitekeep::UserDetails;
using sitekeep::UserRow;

UserTableModel::UserTableModel(const sitekeep::GLUserData& users, QObject* parent)
    : UserTableModel(users.ActiveUsers(), parent)
{
}

UserTableModel::UserTableModel(const sitekeep::UserTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

void UserTableModel::Reload()
{
    beginResetModel();
    endResetModel();
    // A model reset alone does not mark the header text as changed, and the Name title holds the
    // row count ("Total: 12"), so it is announced separately.
    emit headerDataChanged(Qt::Horizontal, Name, Name);
}

void UserTableModel::DetailsChanged(int row)
{
    DetailsChanged(row, row);
}

void UserTableModel::DetailsChanged(int first, int last)
{
    // Clamps the range to existing rows. DetailsChanged(-2, 50) on a 10-row table signals rows 0
    // to 9. A range wholly outside the table, or an empty table, signals nothing.
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first <= last)
        emit dataChanged(index(first, PrivateGroup), index(last, Ratio), {Qt::DisplayRole});
}

int UserTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.Count();
}

int UserTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UserTableModel::data(const QModelIndex& index, int role) const
{
    // The row bound check skips indexes that point past the table's current row count.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Server text: one line each, and a tooltip that never renders as HTML.
    const QString shown = ByteText::Line(Cell(index.row(), index.column()));
    return role == Qt::ToolTipRole ? PlainToolTip(shown) : shown;
}

// The first switch answers the listing columns without touching the details. Only the detail
// columns look up Details, and an unknown column gives an empty view.
std::string_view UserTableModel::Cell(int rowIndex, int column) const
{
    const UserRow& row = m_table.Row(rowIndex);
    switch (column) {
    case Name:
        return row.name;
    case Credits:
        return row.credits;
    case Group:
        return row.group;
    case Uploaded:
        return row.uploaded;
    case Downloaded:
        return row.downloaded;
    default:
        break;
    }
    const UserDetails& details = m_table.Details(rowIndex);
    switch (column) {
    case PrivateGroup:
        return details.privateGroup;
    case Created:
        return details.created;
    case LastSeen:
        return details.lastSeen;
    case Comment:
        return details.comment;
    case Logins:
        return details.totalLogins;
    case Ratio:
        return details.ratio;
    default:
        return {};
    }
}

QVariant UserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const std::array<const char*, ColumnCount> kTitles = {
        "User Name", "Credits", "Group", "Private", "UL", "DL", "Created", "Last Seen", "Comment", "Logins", "Ratio"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    // With 12 rows the first header reads "Total: 12", so kTitles[0] is never shown.
    if (section == Name)
        return QStringLiteral("Total: ") + QString::number(rowCount());
    return QString::fromLatin1(kTitles[static_cast<size_t>(section)]);
}
